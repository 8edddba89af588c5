// The phone's features in Chromium: the live mosaic from a fake camera, a
// refused camera's popup, a photo from the file chooser made into a picture
// that is in progress after a reload; the composed share image handed to the
// share sheet and saved as a download, read pixel for pixel; a reminder
// shown by the service worker while the page is open, and its tap landing on
// the daily screen.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { launchBrowser, openGame, phone, serveSite, waitForLine } from "./browser.mjs";
import { Touch, locate, waitForGame } from "./touch.mjs";
import { areaMiddle } from "./walk.mjs";

let site;
let browser;
before(async () => {
  site = await serveSite();
  browser = await launchBrowser(["--use-fake-device-for-media-stream"]);
});
after(async () => {
  await browser?.close();
  await site?.close();
});

const firstStart = "wait 1.5\ntap @accept\nwait 4\ntap @tutorial_skip\nwait 1\nexpect screen categories\n";

async function play(context, script, extra = {}) {
  await context.addInitScript(([text, options]) => {
    window.tintoStartOptions = { script: text, ...options };
  }, [script, extra]);
  const game = await openGame(context, site.url);
  const line = await waitForLine(game.lines, /^tinto: script (passed|failed)/, 240000);
  assert.equal(line, "tinto: script passed", game.lines.slice(-30).join("\n"));
  return game;
}

async function tapNode(page, name) {
  const touch = await Touch.on(page);
  await touch.tap(await locate(page, name));
}

// The canvas's pixels in the box of a node, as PNG bytes.
async function shotOf(page, name) {
  const box = await page.evaluate((n) => {
    const at = window.tinto.locate(n);
    return at && { x: at.x - 60, y: at.y - 60, width: 120, height: 120 };
  }, name);
  assert.ok(box, `no node ${name}`);
  return page.screenshot({ clip: box });
}

test("the fake camera moves the live mosaic; a photo picked becomes a picture in progress", async () => {
  const context = await browser.newContext(phone);
  await context.grantPermissions(["camera"], { origin: site.url });
  const game = await play(context, firstStart);
  const { page } = game;
  await tapNode(page, "tab_create");
  await waitForGame(page, "screen", "create");
  await waitForGame(page, "popup", "none");
  // The fake camera's picture turns and counts: the mosaic changes.
  let moved = false;
  let before = await shotOf(page, "camera_image");
  for (let i = 0; i < 20 && !moved; ++i) {
    await page.waitForTimeout(500);
    const now = await shotOf(page, "camera_image");
    moved = !now.equals(before);
    before = now;
  }
  assert.ok(moved, "the mosaic stands still");

  // A photo from the chooser: warm on the left, cool on the right.
  const photo = await page.evaluate(async () => {
    const canvas = new OffscreenCanvas(300, 200);
    const c = canvas.getContext("2d");
    c.fillStyle = "rgb(230,120,40)";
    c.fillRect(0, 0, 150, 200);
    c.fillStyle = "rgb(40,90,200)";
    c.fillRect(150, 0, 150, 200);
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
    return Array.from(bytes);
  });
  const chooser = page.waitForEvent("filechooser");
  await tapNode(page, "gallery");
  (await chooser).setFiles({ name: "park.png", mimeType: "image/png", buffer: Buffer.from(photo) });
  await locate(page, "create_button");
  await tapNode(page, "create_button");
  await waitForGame(page, "screen", "game");
  await page.waitForFunction(() => {
    try {
      return FS.readFile("/data/Tinto/CustomPictures/custom_1.csv").length > 0 && !window.tinto.syncing();
    } catch (error) {
      return false;
    }
  });
  await page.waitForTimeout(1000);
  await page.close();

  await play(context, "wait 4.5\nexpect screen categories\ntap @tab_profile\nwait 1\n" +
                      "tap @tab_in_progress\nwait 1\ntap @in_progress_grid/custom_1\nwait 1.5\n" +
                      "expect screen game\n");
  await context.close();
});

test("a refused camera opens the camera permission popup", async () => {
  const context = await browser.newContext(phone);
  const game = await play(context, firstStart);
  await tapNode(game.page, "tab_create");
  await waitForGame(game.page, "popup", "permissions_popup_camera");
  assert.ok(game.lines.some((line) => /^tinto: the camera is refused/.test(line)), game.lines.join("\n"));
  await context.close();
});

// A one-color 16 x 16 picture, finished with the wand (the palette holds
// colors from 0 to 1).
const red = [232, 56, 84];
const redPicture = "1\nweb_red\nFalse,0\nFalse,0\n16,16\n" + "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n".repeat(16) +
                   red.map((v) => (v / 255).toFixed(6)).join(",") + "\n";

// The pixels of a PNG, decoded by the browser: [width, height, RGBA top row first].
async function decodePng(page, bytes) {
  return page.evaluate(async (data) => {
    const blob = new Blob([new Uint8Array(data)], { type: "image/png" });
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const c = canvas.getContext("2d");
    c.drawImage(bitmap, 0, 0);
    const pixels = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
    // Only the rows the checks read, to keep the transfer small.
    const rows = {};
    for (const y of [859, 899]) rows[y] = Array.from(pixels.subarray(y * bitmap.width * 4, (y + 1) * bitmap.width * 4));
    return { width: bitmap.width, height: bitmap.height, rows };
  }, Array.from(bytes));
}

function pixel(image, x, y) {
  return image.rows[y].slice(x * 4, x * 4 + 4);
}

// The framed share image: the lilac frame, the white panel, the picture
// raised above the middle, 16 cells of 56 pixels each.
function assertShareImage(image) {
  assert.equal(image.width, 1600);
  assert.equal(image.height, 1800);
  assert.deepEqual(pixel(image, 5, 899), [240, 239, 253, 255]);
  assert.deepEqual(pixel(image, 330, 899), [255, 255, 255, 255]);
  assert.deepEqual(pixel(image, 800, 859), [...red, 255]);
  assert.deepEqual(pixel(image, 351, 859), [255, 255, 255, 255]);
  assert.deepEqual(pixel(image, 352, 859), [...red, 255]);
}

test("the share image goes to the share sheet, or downloads without one; Save downloads it with a clear name", async () => {
  const context = await browser.newContext({ ...phone, acceptDownloads: true });
  // The share sheet, stood in for: what it is handed is kept.
  await context.addInitScript(() => {
    window.tintoShared = [];
    navigator.canShare = (data) => !!data && Array.isArray(data.files);
    navigator.share = async (data) => {
      for (const file of data.files) {
        window.tintoShared.push({ name: file.name, type: file.type,
                                  bytes: Array.from(new Uint8Array(await file.arrayBuffer())) });
      }
    };
  });
  const game = await play(context, "wait 1\nexpect screen game\ntap @wand\nwait 0.2\ntap @picture_area\nwait 2.5\n" +
                                   "expect popup level_complete_popup\n",
                          { files: { "/tmp/web_red.csv": redPicture }, open: "/tmp/web_red.csv" });
  const { page } = game;
  await tapNode(page, "level_complete_popup/share");
  await page.waitForFunction(() => window.tintoShared.length === 1);
  const shared = await page.evaluate(() => window.tintoShared[0]);
  assert.equal(shared.type, "image/png");
  assert.match(shared.name, /^Tinto \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.png$/);
  assertShareImage(await decodePng(page, shared.bytes));

  const saving = page.waitForEvent("download");
  await tapNode(page, "level_complete_popup/save");
  const saved = await saving;
  assert.match(saved.suggestedFilename(), /^Tinto \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.png$/);
  const savedBytes = readFileSync(await saved.path());
  assert.deepEqual(Array.from(savedBytes), shared.bytes);

  // A browser that cannot share files: the share is a download.
  await page.evaluate(() => { navigator.canShare = () => false; });
  const sharing = page.waitForEvent("download");
  await tapNode(page, "level_complete_popup/share");
  const downloaded = await sharing;
  assertShareImage(await decodePng(page, readFileSync(await downloaded.path())));
  await context.close();
});

test("a reminder due while the page is open is shown by the service worker, and its tap opens the daily screen", async () => {
  const context = await browser.newContext(phone);
  await context.grantPermissions(["notifications"], { origin: site.url });
  // The daily reminder comes at 18:00, a few seconds after the start.
  const game = await play(context, firstStart, { now: "2027-01-31T17:59:52" });
  const { page } = game;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  await waitForLine(game.lines, /^tinto: reminder shown: daily$/, 30000);
  const shown = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return (await registration.getNotifications()).map((n) => ({ title: n.title, channel: n.data.channel }));
  });
  assert.deepEqual(shown, [{ title: "Hey! \u2764\uFE0F", channel: "daily" }]);
  await waitForGame(page, "screen", "categories");

  // The player taps it: the worker's own click handler runs.
  const [worker] = context.serviceWorkers();
  assert.ok(worker, "no service worker");
  await worker.evaluate(async () => {
    const [notification] = await self.registration.getNotifications();
    self.dispatchEvent(new NotificationEvent("notificationclick", { notification }));
  });
  await waitForLine(game.lines, /^tinto: reminder opened: daily$/);
  await waitForGame(page, "screen", "daily");
  await context.close();
});

test("the house video plays for more bombs; with the network gone the offer says so", async () => {
  const context = await browser.newContext(phone);
  const middle = areaMiddle();
  const bombs = [[540, middle], [400, middle - 165], [700, middle + 135]]
      .map(([x, y]) => `tap @bomb\nwait 0.2\ntap ${x} ${y}\nwait 0.4\n`).join("");
  const offer = "tap @bomb\nwait 0.6\nexpect popup watch_video_bombs\ntap @watch_video_bombs/watch\n";
  const files = { files: { "/tmp/web_red.csv": redPicture }, open: "/tmp/web_red.csv" };
  const online = await play(context, "wait 1\nexpect screen game\n" + bombs + offer +
                                      "wait 3\nexpect popup none\nwait 3\ntap 947 103\nwait 0.8\n" +
                                      "expect popup bonus_bombs\n", files);
  await online.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  await online.page.waitForFunction(() => (window.Module.tintoSyncCount || 0) > 0 && !window.tinto.syncing());
  await online.page.close();

  await context.setOffline(true);
  await play(context, "wait 1\nexpect screen game\n" + bombs + offer + "wait 0.5\nexpect popup not_reachable\n", files);
  await context.close();
});

// The sound reaches the page's speakers: SDL's audio is a Web Audio node that
// the first touch starts (a browser keeping its rule that sound waits for
// one; the script's own taps are no touch of the player's). A tap on its
// output hears the buttons' clicks with the settings' sound switch on, and
// silence once it is off.
test("the buttons' sound reaches the Web Audio output after the first touch, and stops with the sound switch off", async () => {
  const strict = await launchBrowser([], { soundBeforeTouch: false });
  const context = await strict.newContext(phone);
  await context.addInitScript((text) => { window.tintoStartOptions = { script: text }; },
                              firstStart + "tap @tab_profile\nwait 1\ntap @settings_button\nwait 1\n" +
                              "expect screen settings\n");
  const { page, lines } = await openGame(context, site.url);
  const line = await waitForLine(lines, /^tinto: script (passed|failed)/, 240000);
  assert.equal(line, "tinto: script passed", lines.slice(-30).join("\n"));
  const state = await page.evaluate(() => {
    const sdl = Module.SDL2;
    if (!sdl || !sdl.audio || !sdl.audio.scriptProcessorNode) return "no audio node";
    const output = sdl.audioContext;
    const tap = output.createScriptProcessor(4096, 2, 2);
    window.tintoHeard = { loudest: 0, samples: 0 };
    tap.onaudioprocess = (e) => {
      for (let c = 0; c < e.inputBuffer.numberOfChannels; ++c) {
        for (const sample of e.inputBuffer.getChannelData(c)) {
          window.tintoHeard.loudest = Math.max(window.tintoHeard.loudest, Math.abs(sample));
        }
        window.tintoHeard.samples += e.inputBuffer.length;
      }
    };
    sdl.audio.scriptProcessorNode.connect(tap);
    tap.connect(output.destination);
    return output.state;
  });
  assert.equal(state, "suspended", "sound before the player's first touch");
  const listen = async () => {
    await page.evaluate(() => { window.tintoHeard = { loudest: 0, samples: 0 }; });
    for (let i = 0; i < 4; ++i) {
      await tapNode(page, "vibration_switch");
      await page.waitForTimeout(400);
    }
    return page.evaluate(() => window.tintoHeard);
  };
  const on = await listen();
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "running");
  assert.ok(on.samples > 0 && on.loudest > 0.05, `sound on: ${JSON.stringify(on)}`);
  await tapNode(page, "sound_switch");
  await page.waitForTimeout(500);
  const off = await listen();
  assert.ok(off.samples > 0, `sound off: ${JSON.stringify(off)}`);
  assert.equal(off.loudest, 0, "a click with the sound off");
  await strict.close();
});
