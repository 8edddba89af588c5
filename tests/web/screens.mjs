// Screenshots of the browser build on phones of three shapes, 412 CSS pixels
// across at device pixel ratio 2.625: 9:16, 9:19.5 and 9:21 (every screen a
// first visit meets: the agreement, the tutorial, the categories, the daily
// feed, a library, the coloring screen with its music popup and a finished
// picture, the profile, the settings and the create screen), then a phone
// held sideways and a desktop browser (the portrait game in the middle),
// into docs/screens/web/. Needs the site built (./web.sh --build-only).
//
//   node tests/web/screens.mjs
import { mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, openGame, phone, projectRoot, serveSite } from "./browser.mjs";
import { Touch, locate, waitForGame } from "./touch.mjs";
import { releaseEvening } from "./walk.mjs";

const folder = join(projectRoot, "docs", "screens", "web");
mkdirSync(folder, { recursive: true });
for (const file of readdirSync(folder)) if (file.endsWith(".png")) rmSync(join(folder, file));

// A picture of one color, finished by one tap of the wand.
const onePicture = "1\nweb_shot\nFalse,0\nFalse,0\n12,12\n" +
                   Array.from({ length: 12 }, () => Array(12).fill(0).join(",")).join("\n") +
                   "\n0.37,0.44,0.95\n";

const site = await serveSite();
const browser = await launchBrowser();

async function tour(shape, viewport) {
  const context = await browser.newContext({ ...phone, viewport });
  await context.addInitScript((now) => { window.tintoStartOptions = { now }; },
                              releaseEvening("daily/daily_axe.csv"));
  const { page } = await openGame(context, site.url);
  const touch = await Touch.on(page);
  let shots = 0;
  const shot = async (name, settle = 1200) => {
    await page.waitForTimeout(settle);
    const number = String(++shots).padStart(2, "0");
    await page.screenshot({ path: join(folder, `${shape}_${number}_${name}.png`) });
  };
  const tap = async (name) => {
    await page.waitForTimeout(600);
    await touch.tap(await locate(page, name));
  };
  await page.waitForFunction(() => window.tinto?.locate("accept"), null, { timeout: 60000 });
  await shot("agreement", 800);
  await tap("accept");
  await waitForGame(page, "tutorial", "1");
  // The logo plays over the first step before it takes touches.
  await shot("tutorial", 3500);
  await tap("tutorial_picture");
  await waitForGame(page, "tutorial", "2");
  await shot("tutorial_picture");
  await tap("tutorial_skip");
  await waitForGame(page, "screen", "categories");
  await shot("categories", 1500);
  await tap("category_DAILY/name");
  await waitForGame(page, "screen", "daily");
  await shot("daily", 1500);
  await tap("daily_grid/daily_axe");
  await waitForGame(page, "screen", "game");
  await shot("coloring", 2000);
  await tap("music");
  await waitForGame(page, "popup", "music_popup");
  await shot("music_popup");
  await tap("music_popup/done");
  await tap("back");
  await waitForGame(page, "screen", "daily");
  await page.goBack();
  await waitForGame(page, "screen", "categories");
  await tap("category_FOOD/see_all");
  await waitForGame(page, "screen", "library");
  await shot("library", 1500);
  await page.goBack();
  await waitForGame(page, "screen", "categories");
  await tap("tab_profile");
  await waitForGame(page, "screen", "profile");
  await shot("profile", 1500);
  await tap("settings_button");
  await waitForGame(page, "screen", "settings");
  await shot("settings", 1500);
  await page.goBack();
  await waitForGame(page, "screen", "profile");
  await tap("tab_create");
  await waitForGame(page, "screen", "create");
  await shot("create", 2500);
  await context.close();

  // A picture finished: the completion card behind the level-complete popup.
  const finished = await browser.newContext({ ...phone, viewport });
  await finished.addInitScript(([picture, now]) => {
    window.tintoStartOptions = { now, files: { "/tmp/web_shot.csv": picture }, open: "/tmp/web_shot.csv",
                                 script: "wait 1\ntap @wand\nwait 0.2\ntap @picture_area\nwait 2.5\n" +
                                         "expect popup level_complete_popup\n" };
  }, [onePicture, releaseEvening("daily/daily_axe.csv")]);
  const done = await openGame(finished, site.url);
  await done.page.waitForFunction(() => window.Module?.tintoScriptResult, null, { timeout: 60000 });
  const doneShot = async (name) => {
    const number = String(++shots).padStart(2, "0");
    await done.page.screenshot({ path: join(folder, `${shape}_${number}_${name}.png`) });
  };
  await doneShot("level_complete");
  await (await Touch.on(done.page)).tap(await locate(done.page, "level_complete_popup/close"));
  await done.page.waitForTimeout(1500);
  await doneShot("finished");
  await finished.close();
}

try {
  for (const [shape, height] of [["9x16", 732], ["9x19.5", 893], ["9x21", 961]]) {
    await tour(shape, { width: 412, height });
  }
  // Held sideways, and a desktop browser: the portrait game in the middle.
  for (const [shape, viewport, options] of [["phone_landscape", { width: 915, height: 412 }, phone],
                                            ["desktop", { width: 1280, height: 800 },
                                             { deviceScaleFactor: 1, isMobile: false, hasTouch: false }]]) {
    const context = await browser.newContext({ ...options, viewport });
    await context.addInitScript(() => {
      window.tintoStartOptions = { script: "wait 1.5\ntap @accept\nwait 6\ntap @tutorial_skip\nwait 2\nexpect tutorial none\n" };
    });
    const { page } = await openGame(context, site.url);
    await waitForGame(page, "screen", "categories");
    await page.waitForTimeout(4000);
    await page.screenshot({ path: join(folder, `${shape}_categories.png`) });
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
console.log(`screenshots in ${folder}`);
