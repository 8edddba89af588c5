// A first visit on a phone, in Chromium: the agreement, the whole tutorial,
// a DAILY picture colored to the end (taps, a held drag, the wand, the bomb),
// the level-complete popup and the profile's Done list; then a reload that
// finds the progress, the stock and the settings again.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openGame, phone, serveSite, waitForLine } from "./browser.mjs";
import { colorAll, phoneCanvas, readGrid, releaseEvening, tutorialTaps } from "./walk.mjs";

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

// Plays a script in the page and waits for its outcome.
async function play(context, script, now, downloads = []) {
  await context.addInitScript(([text, time]) => {
    window.tintoStartOptions = { script: text, now: time };
  }, [script, now]);
  const game = await openGame(context, site.url);
  game.page.on("download", (download) => downloads.push(download.suggestedFilename()));
  const line = await waitForLine(game.lines, /^tinto: script (passed|failed)/, 240000);
  assert.equal(line, "tinto: script passed", game.lines.slice(-30).join("\n"));
  return game;
}

test("a new player plays through on a phone and finds everything again after a reload", async () => {
  const context = await browser.newContext(phone);
  const axe = readGrid("daily/daily_axe.csv");
  const evening = releaseEvening("daily/daily_axe.csv");
  const strip = phoneCanvas - 120;
  const walk =
      "wait 1.5\ntap @accept\nwait 1.4\n" +
      "wait 2.3\nexpect screen categories\nexpect tutorial 1\n" +
      "tap @tutorial_picture\nwait 1.5\nexpect screen game\nexpect tutorial 2\n" +
      "pinch 540 800 100 1000 0.5\nwait 0.3\npinch 540 800 100 1000 0.5\nwait 0.3\n" +
      "pinch 540 800 100 1000 0.5\nwait 1\nexpect tutorial 3\n" +
      // A swipe along the palette strip, 120 units above the bottom edge.
      `press 1000 ${strip}\n` + [900, 800, 700, 600, 500, 400, 300, 240].map((x) => `move ${x} ${strip}\n`).join("") +
      "wait 0.3\nrelease\n" +
      "wait 1.5\nexpect tutorial 4\n" +
      tutorialTaps() + "wait 0.5\nexpect tutorial 5\n" +
      "tap @tutorial_wand\nwait 0.5\nexpect tutorial 6\n" +
      tutorialTaps() + "wait 0.5\nexpect tutorial 7\n" +
      "tap @tutorial_bomb\nwait 0.5\nexpect tutorial 8\n" +
      tutorialTaps() + "wait 0.5\n" +
      "expect tutorial none\nwait 4\nexpect tutorial 9\nwait 0.5\nexpect popup none\n" +
      "tap @tutorial_more_pictures\nwait 1\nexpect screen categories\nexpect tutorial 10\n" +
      "tap @tutorial_profile\nwait 1.5\nexpect screen profile\nexpect tutorial 11\n" +
      "tap @tutorial_achievement\nwait 1\nexpect popup tutorial_popup\nexpect tutorial none\n" +
      "tap @get_prize\nwait 1\nexpect popup none\nexpect tutorial 12\n" +
      "tap @tutorial_library\nwait 1\nexpect screen categories\nexpect tutorial none\n" +
      "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\n" +
      "tap @daily_grid/daily_axe\nwait 1.5\nexpect screen game\n" +
      colorAll(axe) +
      "wait 2.5\nexpect popup level_complete_popup\n" +
      // Saved to the phone, and the timelapse GIF made on a worker thread.
      "tap @level_complete_popup/save\nwait 0.5\n" +
      "tap @level_complete_popup/save_timelapse\nwait 3\n" +
      "tap @level_complete_popup/close\nwait 0.5\nexpect popup none\nexpect screen profile\n" +
      "tap @tab_done\nwait 1\nexpect screen profile\n" +
      "tap @done_grid/daily_axe\nwait 1.5\nexpect screen game\n" +
      "tap @back\nwait 1\nexpect screen categories\n" +
      "tap @tab_profile\nwait 1\ntap @settings_button\nwait 1\nexpect screen settings\n" +
      "tap @sound_switch\nwait 0.3\ntap @vibration_switch\nwait 0.5\n";
  const downloads = [];
  const first = await play(context, walk, evening, downloads);
  await first.page.waitForTimeout(500);
  assert.ok(downloads.some((name) => name.endsWith(".png")), downloads.join(" "));
  assert.ok(downloads.some((name) => name.endsWith(".gif")), downloads.join(" "));
  // The last save has reached the browser's database.
  await first.page.waitForFunction(() => (window.Module.tintoSyncCount || 0) > 0 && !window.Module.tintoStorageError);
  await first.page.waitForTimeout(1000);
  await first.page.close();

  const again =
      "wait 4.5\nexpect screen categories\nexpect popup none\nexpect tutorial none\n" +
      "tap @category_DAILY/name\nwait 1.5\nexpect screen daily\n" +
      "tap @daily_grid/daily_axe\nwait 1.5\nexpect screen game\n" +
      "tap @back\nwait 1\ntap @daily_back\nwait 1\nexpect screen categories\n" +
      "tap @tab_profile\nwait 1\ntap @tab_done\nwait 1\n" +
      "tap @done_grid/daily_axe\nwait 1.5\nexpect screen game\n";
  const second = await play(context, again, evening);
  const prefs = await second.page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/Tinto/prefs.txt")));
  assert.match(prefs, /i Agreement=1\n/);
  assert.match(prefs, /i CountDonePictures=1\n/);
  assert.match(prefs, /i SoundEffects=1\n/);
  assert.match(prefs, /i Vibration=1\n/);
  await context.close();
});
