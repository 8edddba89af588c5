// Screenshots of the browser build at 9:16 and 9:21 on a phone (412 CSS
// pixels across, device pixel ratio 2.625): the agreement, the categories,
// the daily feed, the coloring screen, the profile and the settings, into
// docs/screens/web/. Needs the site built (./web.sh --build-only).
//
//   node tests/web/screens.mjs
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, openGame, phone, projectRoot, serveSite } from "./browser.mjs";
import { Touch, locate, waitForGame } from "./touch.mjs";
import { releaseEvening } from "./walk.mjs";

const folder = join(projectRoot, "docs", "screens", "web");
mkdirSync(folder, { recursive: true });
const site = await serveSite();
const browser = await launchBrowser();
try {
  for (const [shape, height] of [["9x16", 732], ["9x21", 961]]) {
    const context = await browser.newContext({ ...phone, viewport: { width: 412, height } });
    await context.addInitScript((now) => { window.tintoStartOptions = { now }; },
                                releaseEvening("daily/daily_axe.csv"));
    const { page } = await openGame(context, site.url);
    const touch = await Touch.on(page);
    const shot = (name) => page.screenshot({ path: join(folder, `${shape}_${name}.png`) });
    const tap = async (name) => {
      await page.waitForTimeout(800);
      await touch.tap(await locate(page, name));
    };
    await page.waitForFunction(() => window.tinto?.locate("accept"), null, { timeout: 60000 });
    await page.waitForTimeout(800);
    await shot("1_agreement");
    await tap("accept");
    await waitForGame(page, "tutorial", "1");
    // The logo plays over the first step before it takes touches.
    await page.waitForTimeout(3500);
    await tap("tutorial_skip");
    await waitForGame(page, "screen", "categories");
    await page.waitForTimeout(1500);
    await shot("2_categories");
    await tap("category_DAILY/name");
    await waitForGame(page, "screen", "daily");
    await page.waitForTimeout(1500);
    await shot("3_daily");
    await tap("daily_grid/daily_axe");
    await waitForGame(page, "screen", "game");
    await page.waitForTimeout(2000);
    await shot("4_coloring");
    await tap("back");
    await page.waitForTimeout(1000);
    await page.goBack();
    await waitForGame(page, "screen", "categories");
    await tap("tab_profile");
    await waitForGame(page, "screen", "profile");
    await page.waitForTimeout(1500);
    await shot("5_profile");
    await tap("settings_button");
    await waitForGame(page, "screen", "settings");
    await page.waitForTimeout(1500);
    await shot("6_settings");
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
console.log(`screenshots in ${folder}`);
