// The game with the fingers on a phone in Chromium, past the agreement and
// the tutorial: every screen with a way back left by the back button (which
// never leaves the game), a picture painted with a held drag and zoomed with
// a pinch, and a second tab of the game refused.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openGame, phone, serveSite, waitForLine } from "./browser.mjs";
import { Touch, canvasToCss, locate, waitForGame } from "./touch.mjs";
import { fit, readGrid, releaseEvening } from "./walk.mjs";

let site;
let browser;
let context;
let game;
let touch;
before(async () => {
  site = await serveSite();
  browser = await launchBrowser();
  context = await browser.newContext(phone);
  // A short script takes the first start's agreement and skips the tutorial;
  // after it the page takes the fingers.
  await context.addInitScript((now) => {
    window.tintoStartOptions = {
      script: "wait 1.5\ntap @accept\nwait 4\ntap @tutorial_skip\nwait 1\nexpect screen categories\n",
      now,
    };
  }, releaseEvening("daily/daily_axe.csv"));
  game = await openGame(context, site.url);
  assert.equal(await waitForLine(game.lines, /^tinto: script (passed|failed)/, 120000), "tinto: script passed");
  touch = await Touch.on(game.page);
});
after(async () => {
  await browser?.close();
  await site?.close();
});

async function tapNode(name) {
  await touch.tap(await locate(game.page, name));
}

async function back() {
  await game.page.goBack();
}

test("the back button takes every way back and never leaves the game", async () => {
  const { page } = game;
  const address = page.url();
  // [the node tapped, the screen it opens, the screen back leads to]; the
  // profile is a root of its own, as on the desktop, where Escape stays.
  const cases = [
    ["category_DAILY/name", "daily", "categories"],
    ["category_FOOD/see_all", "library", "categories"],
    ["tab_create", "create", "categories"],
    ["tab_profile", "profile", "profile"],
    ["settings_button", "settings", "profile"],
  ];
  for (const [node, screen, backTo] of cases) {
    await tapNode(node);
    await waitForGame(page, "screen", screen);
    await page.waitForTimeout(800);
    await back();
    await page.waitForTimeout(800);
    await waitForGame(page, "screen", backTo);
  }
  await tapNode("tab_library");
  await waitForGame(page, "screen", "categories");
  // On the first screen back stays in the game, however often.
  for (let i = 0; i < 3; ++i) {
    await back();
    await page.waitForTimeout(300);
  }
  await waitForGame(page, "screen", "categories");
  assert.equal(page.url(), address);
  assert.equal(await page.evaluate(() => document.getElementById("notice").hidden), true);
});

test("a picture is painted with a held drag, zoomed with a pinch, and left with back", async () => {
  const { page } = game;
  await tapNode("category_DAILY/name");
  await waitForGame(page, "screen", "daily");
  await page.waitForTimeout(800);
  await tapNode("daily_grid/daily_axe");
  await waitForGame(page, "screen", "game");
  await page.waitForTimeout(1500);
  const area = await locate(page, "picture_area");
  const before = await page.screenshot();
  // Held still past the drag delay, then moved along the longest row of the
  // first color (the one selected when the picture opens).
  const axe = readGrid("daily/daily_axe.csv");
  const f = fit(axe);
  let run = { length: 0, x: 0, y: 0 };
  for (let y = 0; y < axe.h; ++y) {
    for (let x = 0, length = 0; x < axe.w; ++x) {
      length = axe.at(x, y) === 0 ? length + 1 : 0;
      if (length > run.length) run = { length, x: x - length + 1, y };
    }
  }
  const points = [];
  for (let x = run.x; x < run.x + run.length; ++x) points.push(canvasToCss(phone.viewport, f.X(x), f.Y(run.y)));
  await touch.holdAndDrag(points, 2500, 80);
  await page.waitForTimeout(500);
  const painted = await page.screenshot();
  assert.notDeepEqual(painted, before);
  await touch.pinch(area, 40, 360);
  await page.waitForTimeout(800);
  const after = await page.screenshot();
  assert.notDeepEqual(after, painted);
  // The tab goes to the background (a phone switching apps): the game saves
  // at once and the save reaches the browser's database.
  const syncs = await page.evaluate(() => window.Module.tintoSyncCount || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForFunction((n) => (window.Module.tintoSyncCount || 0) > n, syncs);
  const saved = await page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/Tinto/save.json")));
  assert.match(saved, /"id":"daily_axe"/);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: false, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForTimeout(500);
  // An open picture is left from its back button; back itself keeps it open.
  await back();
  await page.waitForTimeout(800);
  await waitForGame(page, "screen", "game");
  // Zoomed in, the top bar's buttons make way for the picture: a pinch back
  // out brings the back button.
  await touch.pinch(area, 360, 40);
  await page.waitForTimeout(1000);
  await tapNode("back");
  await waitForGame(page, "screen", "daily");
  await page.waitForTimeout(800);
  await back();
  await waitForGame(page, "screen", "categories");
});

test("a second tab of the game says it is open elsewhere and leaves the first one alone", async () => {
  const second = await openGame(context, site.url);
  await waitForLine(second.lines, /^tinto: open in another tab/, 20000);
  assert.match(await second.page.textContent("#notice"), /already open in another tab/);
  assert.equal(await second.page.evaluate(() => typeof window.FS), "undefined");
  await second.page.close();
  await waitForGame(game.page, "screen", "categories");
});
