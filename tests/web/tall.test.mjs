// A 9:21 phone (412 x 961 CSS pixels) in Chromium: the game fills it. The
// bottom bar's tabs sit on the viewport's bottom edge, the header at the top,
// a popup in the middle, and the coloring screen's picture area is taller
// than on a 9:16 phone; read through window.tinto's node positions (CSS
// pixels) and the game's own "rect" answers (canvas units).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openGame, phone, serveSite, waitForLine } from "./browser.mjs";
import { Touch, canvasHeight, locate, waitForGame } from "./touch.mjs";

let site;
let browser;
before(async () => {
  site = await serveSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

const tall = { width: 412, height: 961 };
const short = { width: 412, height: 732 };
// A new player on a phone of this shape: past the agreement and with the
// tutorial skipped on the categories, or straight on a picture.
async function start(viewport, open) {
  const context = await browser.newContext({ ...phone, viewport });
  const script = open ? "wait 1.5\nexpect screen game\n"
                      : "wait 1.5\ntap @accept\nwait 6\ntap @tutorial_skip\nwait 2\nexpect tutorial none\n";
  await context.addInitScript(([picture, text]) => {
    window.tintoStartOptions = { open: picture, script: text };
  }, [open, script]);
  const game = await openGame(context, site.url);
  const line = await waitForLine(game.lines, /^tinto: script (passed|failed)/, 120000);
  assert.equal(line, "tinto: script passed", game.lines.slice(-20).join("\n"));
  return { context, ...game };
}

// Where a node's rectangle lies on the canvas (y down), as the game says.
async function rect(page, name) {
  const found = await page.evaluate((n) => window.tinto.expect("rect", `@${n} 0 0 0 0`), name);
  const [, x0, y0, x1, y1] = found.split(" ");
  return { x0: +x0, y0: +y0, x1: +x1, y1: +y1 };
}

test("a 9:21 phone shows the bars at its edges, the lists between and popups in the middle", async () => {
  const { context, page } = await start(tall);
  await waitForGame(page, "screen", "categories");
  const height = canvasHeight(tall);
  const unit = tall.width / 1080;  // CSS pixels per canvas unit: the canvas spans the width
  const near = (found, wanted, what) =>
    assert.ok(Math.abs(found - wanted) <= 2, `${what}: ${found} CSS px, wanted ${wanted}`);
  // The canvas is the viewport's shape: no bars above or below.
  for (const tab of ["tab_library", "tab_create", "tab_profile"]) {
    near((await locate(page, tab)).y, tall.height - 90 * unit, `${tab} center`);
  }
  assert.deepEqual(await rect(page, "bottom_bar"), { x0: 0, y0: height - 180, x1: 1080, y1: height });
  near((await locate(page, "CategoriesScreen/header")).y, 80 * unit, "header center");
  assert.deepEqual(await rect(page, "category_scroll"), { x0: 0, y0: 160, x1: 1080, y1: height - 180 });
  await context.close();
});

test("the coloring screen's picture area takes the height a 9:21 phone adds, its popup centered", async () => {
  const areas = {};
  for (const [shape, viewport] of [["tall", tall], ["short", short]]) {
    const { context, page } = await start(viewport, "food_apple");
    await waitForGame(page, "screen", "game");
    const height = canvasHeight(viewport);
    areas[shape] = await rect(page, "picture_area");
    assert.deepEqual(await rect(page, "top_menu"), { x0: 0, y0: 0, x1: 1080, y1: 160 });
    assert.deepEqual(await rect(page, "color_palette_list"), { x0: 0, y0: height - 240, x1: 1080, y1: height });
    if (shape === "tall") {
      const unit = viewport.width / 1080;
      const music = await locate(page, "music");
      assert.ok(music.y < 160 * unit, `the music button at ${music.y} is in the top bar`);
      // The music popup from its button, in the middle of the screen.
      await (await Touch.on(page)).tap(music);
      await waitForGame(page, "popup", "music_popup");
      await page.waitForTimeout(800);
      const sheet = await locate(page, "music_popup/container");
      assert.ok(Math.abs(sheet.y - viewport.height / 2) <= 2, `the popup's middle at ${sheet.y} of ${viewport.height}`);
    }
    await context.close();
  }
  const tallHeight = areas.tall.y1 - areas.tall.y0;
  const shortHeight = areas.short.y1 - areas.short.y0;
  assert.equal(shortHeight, 1210);
  assert.equal(tallHeight - shortHeight, canvasHeight(tall) - canvasHeight(short));
});
