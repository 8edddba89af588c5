// Figures of the browser build in Debian's Chromium on a phone viewport:
// page load to the first categories frame (cold, then warm), the bytes a
// first visit transfers, the main thread's time per frame of the game loop
// during a held drag on a 100 x 100 and a 500 x 500 picture, a pinch, and a
// scrolled menu, also with the CPU slowed four times, and the wasm heap with
// a 500 x 500 picture of 400 colors open; the longest frame while a photo is
// made into a picture and while the timelapse GIF is written (both on worker
// threads), at CPU x1 and x4; and whether the sound reaches the Web Audio
// output (the samples SDL hands it after the first touch, with the settings'
// sound switch on, then off). Needs the site built (./web.sh --build-only).
//
//   node bench/web/web_bench.mjs
import { launchBrowser, openGame, phone, serveSite } from "../../tests/web/browser.mjs";
import { Touch, locate, waitForGame } from "../../tests/web/touch.mjs";
import { fit } from "../../tests/web/walk.mjs";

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

// Every animation frame from now on: the main thread's time of each game
// frame and the gaps between frames (a long gap is the page not drawing,
// whatever kept it busy).
async function startWatching(page) {
  await startRecording(page);
  await page.evaluate(() => {
    window.tintoGaps = [];
    window.tintoWatching = true;
    let last = performance.now();
    const tick = (now) => {
      window.tintoGaps.push(now - last);
      last = now;
      if (window.tintoWatching) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
async function stopWatching(page) {
  const frames = await stopRecording(page);
  const gaps = await page.evaluate(() => {
    window.tintoWatching = false;
    return window.tintoGaps;
  });
  return { frames: stats(frames), gaps: stats(gaps) };
}
const longest = (name, throttle, w) =>
  `${name}, CPU / ${throttle}: longest game frame ${ms(w.frames.max)} ms (median ${ms(w.frames.median)} ms), ` +
  `longest gap between frames ${ms(w.gaps.max)} ms over ${w.gaps.frames} frames`;

// A photo of noise, so every cell of the picture made from it has work.
async function noisePhoto(page, width, height) {
  return page.evaluate(async ([w, h]) => {
    const canvas = new OffscreenCanvas(w, h);
    const c = canvas.getContext("2d");
    const image = c.createImageData(w, h);
    let seed = 11;
    for (let i = 0; i < image.data.length; i += 4) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      image.data[i] = seed & 255;
      image.data[i + 1] = (seed >> 8) & 255;
      image.data[i + 2] = (seed >> 16) & 255;
      image.data[i + 3] = 255;
    }
    c.putImageData(image, 0, 0);
    return Array.from(new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer()));
  }, [width, height]);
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

// BENCH_PARTS=load,coloring,work,sound runs only those parts.
const parts = new Set((process.env.BENCH_PARTS || "load,coloring,work,sound").split(","));
const site = await serveSite();
const browser = await launchBrowser();
const out = [];
const say = out.push.bind(out);
out.push = (line) => { console.log(line); return say(line); };
try {
  // Page load: a first visit (empty cache and storage), then a reload.
  if (parts.has("load")) {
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
  if (parts.has("coloring")) for (const [side, colors] of [[100, 24], [500, 400]]) {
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
  // The slow work on worker threads: a photo made into a picture of the
  // finest size, and the timelapse GIF of a picture colored cell by cell.
  if (parts.has("work")) for (const throttle of [1, 4]) {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      window.tintoStartOptions = { script: "wait 1.5\ntap @accept\nwait 6\ntap @tutorial_skip\nwait 2\n" +
                                           "expect tutorial none\ntap @tab_create\nwait 2\nexpect screen create\n" };
    });
    const { page } = await openGame(context, site.url);
    await waitForGame(page, "screen", "create", 60000);
    await page.waitForTimeout(2500);
    const touch = await Touch.on(page);
    const photo = await noisePhoto(page, 3000, 2000);
    const chooser = page.waitForEvent("filechooser");
    await touch.tap(await locate(page, "gallery"));
    (await chooser).setFiles({ name: "noise.png", mimeType: "image/png", buffer: Buffer.from(photo) });
    const slider = await locate(page, "size_slider");
    await page.waitForTimeout(1000);
    await touch.tap({ x: slider.x + 340 * (phone.viewport.width / 1080), y: slider.y });
    await page.waitForTimeout(500);
    const label = await page.evaluate(() => window.tinto.expect("text", "@size_label ?"));
    await touch.cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    await startWatching(page);
    await touch.tap(await locate(page, "create_button"));
    await waitForGame(page, "screen", "game", 240000);
    out.push(longest(`photo made into a picture (${label.slice(12)})`, throttle, await stopWatching(page)));
    await touch.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await context.close();
  }
  if (parts.has("work")) for (const throttle of [1, 4]) {
    const context = await browser.newContext(phone);
    // Colored cell by cell with taps: the timelapse has a step for each.
    const side = 24;
    const picture = `1\nbench_timelapse\nFalse,0\nFalse,0\n${side},${side}\n` +
                    Array.from({ length: side }, () => Array(side).fill(0).join(",")).join("\n") + "\n0.37,0.44,0.95\n";
    const cells = fit({ w: side, h: side });
    let taps = "wait 1\n";
    for (let y = 0; y < side; ++y) for (let x = 0; x < side; ++x) taps += cells.tap(x, y);
    await context.addInitScript(([text, script]) => {
      window.tintoStartOptions = { open: "/tmp/bench_timelapse.csv", files: { "/tmp/bench_timelapse.csv": text },
                                   script };
    }, [picture, taps]);
    const game = await openGame(context, site.url);
    await waitForGame(game.page, "popup", "level_complete_popup", 180000);
    await game.page.waitForTimeout(1000);
    const touch = await Touch.on(game.page);
    const downloaded = game.page.waitForEvent("download", { timeout: 240000 });
    await touch.cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    await startWatching(game.page);
    await touch.tap(await locate(game.page, "level_complete_popup/save_timelapse"));
    await downloaded;
    out.push(longest(`timelapse GIF of a ${side} x ${side} picture colored cell by cell`, throttle,
                     await stopWatching(game.page)));
    await touch.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await context.close();
  }

  // The sound: SDL's audio is a Web Audio node that the first touch starts;
  // a tap on the output measures the loudest sample it hands on while the
  // buttons click, with the sound switch on and then off.
  if (parts.has("sound")) {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      window.tintoStartOptions = { script: "wait 1.5\ntap @accept\nwait 6\ntap @tutorial_skip\nwait 2\n" +
                                           "expect tutorial none\ntap @tab_profile\nwait 1\ntap @settings_button\n" +
                                           "wait 1\nexpect screen settings\n" };
    });
    const { page, lines } = await openGame(context, site.url);
    await waitForGame(page, "screen", "settings", 60000);
    const tapped = await page.evaluate(() => {
      const sdl = Module.SDL2;
      const audio = sdl && sdl.audio;
      if (!audio || !audio.scriptProcessorNode) return "no SDL audio node";
      const context = sdl.audioContext;
      const tap = context.createScriptProcessor(4096, 2, 2);
      window.tintoLoudest = 0;
      window.tintoSamples = 0;
      tap.onaudioprocess = (e) => {
        for (let c = 0; c < e.inputBuffer.numberOfChannels; ++c) {
          const data = e.inputBuffer.getChannelData(c);
          for (let i = 0; i < data.length; ++i) window.tintoLoudest = Math.max(window.tintoLoudest, Math.abs(data[i]));
          window.tintoSamples += data.length;
        }
      };
      audio.scriptProcessorNode.connect(tap);
      tap.connect(context.destination);
      return `audio context ${context.state} at ${context.sampleRate} Hz`;
    });
    const touch = await Touch.on(page);
    const listen = async () => {
      await page.evaluate(() => { window.tintoLoudest = 0; window.tintoSamples = 0; });
      for (let i = 0; i < 4; ++i) {
        await touch.tap(await locate(page, "vibration_switch"));
        await page.waitForTimeout(400);
      }
      return page.evaluate(() => ({ loudest: window.tintoLoudest, samples: window.tintoSamples }));
    };
    const on = await listen();
    await touch.tap(await locate(page, "sound_switch"));
    await page.waitForTimeout(500);
    const off = await listen();
    out.push(`sound (${tapped}): sound on, loudest sample ${on.loudest.toFixed(3)} over ${on.samples} samples; ` +
             `sound off, loudest ${off.loudest.toFixed(3)} over ${off.samples} samples`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
console.log("\n" + out.join("\n"));
