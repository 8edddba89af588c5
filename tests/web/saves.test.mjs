// The browser killed while the game writes its saves back to the browser's
// database: the next start finds the previous settings or the new ones,
// whole, never a mix or a damaged file. And a database that is full: the
// game says its progress can't be saved, until a write-back works again.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser, openGame, phone, serveSite, startOwnBrowser, waitForLine } from "./browser.mjs";
import { waitForGame } from "./touch.mjs";

let site;
let profile;
before(async () => {
  site = await serveSite();
  profile = mkdtempSync(join(tmpdir(), "tinto-web-kill-"));
});
after(async () => {
  await site?.close();
  rmSync(profile, { recursive: true, force: true });
});

// Opens the game in a fresh browser on the profile, with a script or none.
async function start(script) {
  const own = await startOwnBrowser(profile);
  const context = own.browser.contexts()[0];
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  if (script) await page.addInitScript((text) => { window.tintoStartOptions = { script: text }; }, script);
  await page.goto(site.url);
  return { ...own, page, lines };
}

async function kill(run) {
  run.child.kill("SIGKILL");
  await once(run.child, "exit");
}

function readPrefs(page) {
  return page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/Tinto/prefs.txt")));
}

test("a browser killed during write-backs leaves whole saves behind", async () => {
  // The sound switch flipped over and over: a prefs write and a write-back each.
  let toggles = "";
  for (let i = 0; i < 300; ++i) toggles += "tap @sound_switch\nwait 0.1\n";
  const toSettings = "tap @tab_profile\nwait 1\ntap @settings_button\nwait 1\nexpect screen settings\n";
  const firstStart = "wait 1.5\ntap @accept\nwait 4\ntap @tutorial_skip\nwait 1\nexpect screen categories\n";
  const nextStart = "wait 4\nexpect screen categories\n";
  // Killed after a few write-backs on the settings screen, while one is under way.
  for (const [round, writes] of [[0, 3], [1, 7], [2, 12]]) {
    const run = await start((round === 0 ? firstStart : nextStart) + toSettings + toggles);
    await waitForGame(run.page, "screen", "settings", 60000);
    const from = await run.page.evaluate(() => window.Module.tintoSyncCount || 0);
    await run.page.waitForFunction(([n]) => window.Module.tintoSyncCount >= n && window.tinto.syncing(),
                                   [from + writes], { polling: 1, timeout: 120000 });
    await kill(run);

    // The next start reads whole settings, the agreement among them, and
    // goes on from them.
    const again = await start(null);
    await again.page.waitForFunction(() => window.Module?.tintoStarted, null, { timeout: 60000 });
    await waitForGame(again.page, "screen", "categories", 60000);
    const prefs = await readPrefs(again.page);
    for (const line of prefs.split("\n").slice(0, -1)) assert.match(line, /^(#.*|[ifs] [^=\s]+=.*)$/);
    assert.ok(prefs.endsWith("\n"), prefs);
    assert.match(prefs, /i Agreement=1\n/);
    const files = await again.page.evaluate(() => FS.readdir("/data/Tinto"));
    assert.ok(!files.some((f) => f.endsWith(".damaged")), files.join(" "));
    assert.ok(!again.lines.some((l) => /damaged/.test(l)), again.lines.join("\n"));
    await kill(again);
  }
});

// The page's storage quota used up, the two ways a browser says so: the
// database's put refuses at once, or the write's transaction is aborted with
// the quota error. Each time the game shows its full-disk notice, and once
// there is room again the next write-back says progress is saved again.
test("a full storage quota reaches the game's failed-save notice and a later write-back clears it", async () => {
  const browser = await launchBrowser();
  try {
    for (const mode of ["put refused", "transaction aborted"]) {
      const context = await browser.newContext(phone);
      await context.addInitScript(() => {
        window.tintoStartOptions = { open: "food_apple", script: "wait 1\nexpect screen game\n" };
      });
      const { page, lines } = await openGame(context, site.url);
      const line = await waitForLine(lines, /^tinto: script (passed|failed)/, 120000);
      assert.equal(line, "tinto: script passed", lines.slice(-20).join("\n"));
      await page.evaluate((how) => {
        const put = IDBObjectStore.prototype.put;
        window.tintoStorageFull = false;
        IDBObjectStore.prototype.put = function (...args) {
          if (!window.tintoStorageFull) return put.apply(this, args);
          const full = new DOMException("The quota has been exceeded.", "QuotaExceededError");
          if (how === "put refused") throw full;
          // Every put is taken; the browser aborts the write as it commits.
          const transaction = this.transaction;
          if (!transaction.tintoAborting) {
            transaction.tintoAborting = true;
            setTimeout(() => {
              Object.defineProperty(transaction, "error", { value: full });
              transaction.abort();
            }, 0);
          }
          return put.apply(this, args);
        };
      }, mode);
      // The game saves at once when the tab goes to the background.
      const save = async () => {
        const syncs = await page.evaluate(() => window.Module.tintoSyncCount || 0);
        for (const hidden of [true, false]) {
          await page.evaluate((h) => {
            Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
            Object.defineProperty(document, "hidden", { value: h, configurable: true });
            document.dispatchEvent(new Event("visibilitychange"));
          }, hidden);
        }
        await page.waitForFunction((n) => (window.Module.tintoSyncCount || 0) > n, syncs, { timeout: 30000 });
      };
      await page.evaluate(() => { window.tintoStorageFull = true; });
      await save();
      await waitForGame(page, "text", "@toast/message Your progress can't be saved: the disk is full");
      assert.match(await page.evaluate(() => window.Module.tintoStorageError), /quota/i, mode);
      await page.evaluate(() => { window.tintoStorageFull = false; });
      await save();
      await waitForGame(page, "text", "@toast/message Progress saved again");
      assert.equal(await page.evaluate(() => window.Module.tintoStorageError), undefined, mode);
      await context.close();
    }
  } finally {
    await browser.close();
  }
});
