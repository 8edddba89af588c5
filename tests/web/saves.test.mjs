// The browser killed while the game writes its saves back to the browser's
// database: the next start finds the previous settings or the new ones,
// whole, never a mix or a damaged file.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serveSite, startOwnBrowser, waitForLine } from "./browser.mjs";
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
