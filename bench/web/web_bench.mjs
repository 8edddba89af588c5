// Figures of the browser build in Debian's Chromium on a phone viewport:
// page load to the first categories frame (cold, then warm), the bytes a
// first visit transfers, the main thread's time per frame of the game loop
// during a held drag on a 100 x 100 and a 500 x 500 picture, a pinch, and a
// scrolled menu, also with the CPU slowed four times, and the wasm heap with
// a 500 x 500 picture of 400 colors open. Needs the site built
// (./web.sh --build-only).
//
//   node bench/web/web_bench.mjs
import { launchBrowser, openGame, phone, serveSite } from "../../tests/web/browser.mjs";
import { Touch, locate, waitForGame } from "../../tests/web/touch.mjs";

// The picture file text of bench/block_picture.h: side x side cells in
// blocks of colors.
function blockPicture(id, side, colors) {
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) % 256;
  let text = `1\n${id}\nFalse,0\nFalse,0\n${side},${side}\n`;
  for (let y = 0; y < side; ++y) {
    const row = [];
    for (let x = 0; x < side; ++x) row.push((Math.floor(x / 7) * 5 + Math.floor(y / 9) * 3) % colors);
    text += row.join(",") + "\n";
  }
  for (let c = 0; c < colors; ++c) text += `${random() / 255},${random() / 255},${random() / 255}\n`;
  return text;
}

function stats(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: sorted.length, median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
}
const ms = (v) => v.toFixed(2).padStart(7);

// Records the main thread's time of every game-loop frame from now on.
async function startRecording(page) {
  await page.evaluate(() => {
    window.tintoFrames = [];
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => { window.tintoFrames.push(performance.now() - start); };
  });
}
async function stopRecording(page) {
  return page.evaluate(() => {
    const frames = window.tintoFrames;
    Module.preMainLoop = Module.postMainLoop = undefined;
    return frames;
  });
}

async function gestures(page, touch, throttle) {
  const cdp = touch.cdp;
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  const area = await locate(page, "picture_area");
  const rows = {};
  // Held still past the drag delay, then dragged to and fro for three seconds.
  await touch.send("touchStart", [area]);
  await page.waitForTimeout(1500);
  await startRecording(page);
  for (let i = 0; i < 75; ++i) {
    await touch.send("touchMove", [{ x: area.x - 150 + (i % 25) * 12, y: area.y + Math.floor(i / 25) * 10 }]);
    await page.waitForTimeout(40);
  }
  rows.drag = stats(await stopRecording(page));
  await touch.send("touchEnd", []);
  await page.waitForTimeout(500);
  await startRecording(page);
  await touch.pinch(area, 60, 300, 40, 40);
  await touch.pinch(area, 300, 60, 40, 40);
  rows.pinch = stats(await stopRecording(page));
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  return rows;
}

const site = await serveSite();
const browser = await launchBrowser();
const out = [];
try {
  // Page load: a first visit (empty cache and storage), then a reload.
  {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    let bytes = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
    const loaded = async () => {
      const t0 = Date.now();
      await page.goto(site.url);
      await page.waitForFunction(() => window.tinto && window.Module?.tintoStarted &&
                                       window.tinto.expect("screen", "categories") === "categories",
                                 null, { polling: "raf", timeout: 60000 });
      return Date.now() - t0;
    };
    const cold = await loaded();
    const transferred = bytes;
    await page.waitForTimeout(3000);
    const warm = await loaded();
    out.push(`page load to the categories screen: cold ${cold} ms, warm ${warm} ms`);
    out.push(`first visit transfers ${(transferred / 1048576).toFixed(2)} MB (compressed, everything)`);
    // The menus scrolled with a finger, after the agreement.
    const touch = await Touch.on(page);
    const accept = await page.evaluate(() => window.tinto.locate("accept"));
    if (accept) await touch.tap(accept);
    await page.waitForTimeout(6000);
    const skip = await page.evaluate(() => window.tinto.locate("tutorial_skip"));
    if (skip) await touch.tap(skip);
    await page.waitForTimeout(1500);
    for (const throttle of [1, 4]) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
      await startRecording(page);
      for (let i = 0; i < 4; ++i) {
        const points = [];
        for (let s = 0; s <= 15; ++s) points.push({ x: 200, y: (i % 2 ? 300 : 700) + (i % 2 ? 1 : -1) * s * 25 });
        await touch.holdAndDrag(points, 0, 30);
        await page.waitForTimeout(400);
      }
      const menu = stats(await stopRecording(page));
      out.push(`menus scrolled, CPU / ${throttle}: median ${ms(menu.median)} ms, p95 ${ms(menu.p95)} ms, ` +
               `max ${ms(menu.max)} ms over ${menu.frames} frames`);
    }
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await context.close();
  }
  // The coloring screen on block pictures of two sizes.
  for (const [side, colors] of [[100, 24], [500, 400]]) {
    const context = await browser.newContext(phone);
    const file = `/tmp/bench_${side}.csv`;
    await context.addInitScript(([path, text]) => {
      window.tintoStartOptions = { open: path, files: { [path]: text } };
    }, [file, blockPicture(`bench_${side}`, side, colors)]);
    const game = await openGame(context, site.url);
    await game.page.waitForFunction(() => window.Module?.tintoStarted, null, { timeout: 60000 });
    await waitForGame(game.page, "screen", "game", 60000);
    await game.page.waitForTimeout(2000);
    const touch = await Touch.on(game.page);
    for (const throttle of [1, 4]) {
      const rows = await gestures(game.page, touch, throttle);
      for (const [name, r] of Object.entries(rows)) {
        out.push(`${side} x ${side}, ${colors} colors, ${name}, CPU / ${throttle}: median ${ms(r.median)} ms, ` +
                 `p95 ${ms(r.p95)} ms, max ${ms(r.max)} ms over ${r.frames} frames`);
      }
    }
    if (side === 500) {
      const heap = await game.page.evaluate(() => wasmMemory.buffer.byteLength);
      out.push(`wasm heap with the 500 x 500 picture of 400 colors open: ${(heap / 1048576).toFixed(0)} MB`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
console.log(out.join("\n"));
