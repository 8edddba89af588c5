// The game kept by its service worker: the manifest and the icons it names,
// the page controlled by the worker after the first visit, the game started
// and a picture colored with the server gone, and a new version served taken
// at the next start with the progress kept.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser, openGame, phone, serveSite, siteFolder, waitForLine } from "./browser.mjs";
import { colorAll, readGrid, releaseEvening } from "./walk.mjs";

let browser;
const folders = [];
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// A copy of the built site that a test may change and serve.
function copyOfSite() {
  const folder = mkdtempSync(join(tmpdir(), "tinto-site-"));
  folders.push(folder);
  cpSync(siteFolder, folder, { recursive: true });
  return folder;
}

const firstStart = "wait 1.5\ntap @accept\nwait 4\ntap @tutorial_skip\nwait 1\nexpect screen categories\n";

async function play(context, url, script, now = undefined) {
  await context.addInitScript(([text, time]) => { window.tintoStartOptions = { script: text, now: time }; },
                              [script, now]);
  const game = await openGame(context, url);
  const line = await waitForLine(game.lines, /^tinto: script (passed|failed)/, 240000);
  assert.equal(line, "tinto: script passed", game.lines.slice(-30).join("\n"));
  return game;
}

// The worker controls the page and has every file of its version.
async function waitUntilKept(page) {
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const kept = await (await caches.open(names[0])).keys();
    return kept.length >= 13;
  }, null, { timeout: 60000, polling: 250 });
}

// The last save has reached the browser's database.
async function waitForSaves(page) {
  await page.waitForFunction(() => (window.Module.tintoSyncCount || 0) > 0 && !window.tinto.syncing());
  await page.waitForTimeout(500);
}

test("the manifest names the game, portrait and full screen, with icons of the sizes it says", async () => {
  const site = await serveSite();
  try {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(site.url);
    const link = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
    const response = await page.request.get(link);
    assert.equal(response.headers()["content-type"], "application/manifest+json");
    const manifest = await response.json();
    assert.equal(manifest.name, "Tinto");
    assert.equal(manifest.orientation, "portrait");
    assert.equal(manifest.display, "fullscreen");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    assert.equal(new URL(manifest.start_url, link).href, site.url);
    const purposes = [];
    for (const icon of manifest.icons) {
      const [w, h] = icon.sizes.split("x").map(Number);
      // The size the image really has, read by the browser.
      const size = await page.evaluate(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return [bitmap.width, bitmap.height];
      }, new URL(icon.src, link).href);
      assert.deepEqual(size, [w, h], icon.src);
      purposes.push(`${w} ${icon.purpose}`);
    }
    assert.deepEqual(purposes.sort(), ["192 any", "512 any", "512 maskable"]);
    // A maskable icon is opaque to its corners: a mask may cut anywhere.
    const corner = await page.evaluate(async (src) => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context2d = canvas.getContext("2d");
      context2d.drawImage(bitmap, 0, 0);
      return context2d.getImageData(0, 0, 1, 1).data[3];
    }, new URL("icon-maskable-512.png", site.url).href);
    assert.equal(corner, 255);
    await context.close();
  } finally {
    await site.close();
  }
});

test("after the first visit the game starts and a picture is colored with the server gone", async () => {
  const site = await serveSite(copyOfSite());
  const context = await browser.newContext(phone);
  try {
    const first = await play(context, site.url, firstStart);
    await waitUntilKept(first.page);
    await waitForSaves(first.page);
    await first.page.close();
  } finally {
    await site.close();
  }
  await context.setOffline(true);
  const apple = readGrid("food/food_apple.csv");
  const game = await play(context, site.url,
                          "wait 4.5\nexpect screen categories\ntap @food_apple\nwait 1.5\nexpect screen game\n" +
                          colorAll(apple) + "wait 2.5\nexpect popup level_complete_popup\n");
  assert.equal(await game.page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  await context.close();
});

test("a new version served is taken at the next start, and the progress stays", async () => {
  const folder = copyOfSite();
  const site = await serveSite(folder);
  const context = await browser.newContext(phone);
  try {
    // A DAILY picture colored to the end.
    const evening = releaseEvening("daily/daily_axe.csv");
    const axe = readGrid("daily/daily_axe.csv");
    const first = await play(context, site.url, firstStart +
                             "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\n" +
                             "tap @daily_grid/daily_axe\nwait 1.5\nexpect screen game\n" + colorAll(axe) +
                             "wait 2.5\nexpect popup level_complete_popup\n", evening);
    await waitUntilKept(first.page);
    await waitForSaves(first.page);
    const oldCache = (await first.page.evaluate(() => caches.keys()))[0];
    await first.page.close();

    // The next version: another page and another worker.
    const page = readFileSync(join(folder, "index.html"), "utf8");
    writeFileSync(join(folder, "index.html"), page.replace("<title>Tinto</title>", "<title>Tinto</title><!-- the next version -->"));
    const worker = readFileSync(join(folder, "sw.js"), "utf8");
    writeFileSync(join(folder, "sw.js"), worker.replace(/const VERSION = "[^"]*"/, 'const VERSION = "next"'));

    // This start is still the old version; it fetches the new one, which waits.
    const second = await play(context, site.url, "wait 1\n", evening);
    assert.doesNotMatch(await second.page.content(), /the next version/);
    await second.page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!registration && !!registration.waiting;
    }, null, { timeout: 60000, polling: 250 });
    // Closing the game's last tab lets the new version take over (a tab
    // reloaded instead takes it as it starts).
    await second.page.close();
    // The browser hands over to the new worker shortly after the tab goes.
    const deadline = Date.now() + 30000;
    let handedOver = false;
    while (!handedOver && Date.now() < deadline) {
      for (const worker of context.serviceWorkers()) {
        handedOver ||= await worker.evaluate(() => VERSION === "next" && self.registration.waiting === null &&
                                                   self.registration.active !== null).catch(() => false);
      }
      if (!handedOver) await new Promise((r) => setTimeout(r, 250));
    }
    assert.ok(handedOver, "the new version never took over");

    const third = await play(context, site.url,
                             "wait 4.5\nexpect screen categories\nexpect tutorial none\ntap @tab_profile\nwait 1\n" +
                             "tap @tab_done\nwait 1\ntap @done_grid/daily_axe\nwait 1.5\n" +
                             "expect screen game\n", evening);
    assert.match(await third.page.title(), /^Tinto$/);
    assert.match(await third.page.content(), /the next version/, third.lines.filter((l) => /^tinto: (starting|no offline)/.test(l)).join("\n"));
    assert.deepEqual(await third.page.evaluate(() => caches.keys()), ["tinto-next"]);
    assert.notEqual(oldCache, "tinto-next");
    const prefs = await third.page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/Tinto/prefs.txt")));
    assert.match(prefs, /i CountDonePictures=1\n/);
  } finally {
    await context.close();
    await site.close();
  }
});
