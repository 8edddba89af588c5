// What the browser runs share: the site served on a free loopback port, and
// Debian's Chromium driven by playwright-core (never a browser download),
// with a phone's viewport, touch and user agent.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const projectRoot = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const siteFolder = process.env.TINTO_WEB_SITE || join(projectRoot, "build", "web-site");

export const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
             "Chrome/126.0.0.0 Mobile Safari/537.36",
};

function findChromium() {
  if (process.env.TINTO_CHROMIUM) return process.env.TINTO_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set TINTO_CHROMIUM)");
}

// Serves the site; resolves to { url, close }.
export async function serveSite(folder = siteFolder) {
  const server = spawn(process.execPath, [join(projectRoot, "scripts", "web_serve.mjs"), folder, "--port", "0"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  let output = "";
  for await (const chunk of server.stdout) {
    output += chunk;
    const match = output.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/);
    if (match) {
      return {
        url: match[1],
        server,
        close: async () => {
          server.kill();
          await once(server, "exit").catch(() => {});
        },
      };
    }
  }
  throw new Error("the web server did not start: " + output);
}

const browserFlags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                      "--disable-background-networking", "--disable-component-update", "--disable-sync",
                      "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required"];

// A Chromium of our own on a profile folder, for a run that kills it: its
// process, and the browser connected over the DevTools protocol.
export async function startOwnBrowser(profileFolder) {
  const flags = [...browserFlags, `--user-data-dir=${profileFolder}`, "--remote-debugging-port=0", "about:blank"];
  // Chromium refuses to start as root without this; users are not root.
  if (process.getuid?.() === 0) flags.unshift("--no-sandbox");
  const child = spawn(findChromium(), flags, { stdio: ["ignore", "ignore", "pipe"] });
  let output = "";
  for await (const chunk of child.stderr) {
    output += chunk;
    const match = output.match(/DevTools listening on (ws:\/\/\S+)/);
    if (match) {
      child.stderr.resume();
      const browser = await chromium.connectOverCDP(match[1]);
      return { child, browser };
    }
  }
  throw new Error("chromium did not start: " + output);
}

// soundBeforeTouch: false keeps the browser's own rule that sound starts only
// after the page's first touch, click or key.
export async function launchBrowser(extraArgs = [], { soundBeforeTouch = true } = {}) {
  const flags = soundBeforeTouch ? browserFlags : browserFlags.filter((flag) => !flag.startsWith("--autoplay-policy"));
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [...flags, ...extraArgs],
  });
}

// A page that records the game's console lines.
export async function openGame(context, url) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("pageerror: " + error.message));
  await page.goto(url);
  return { page, lines };
}

// Waits until a console line matches; returns it.
export async function waitForLine(lines, pattern, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const found = lines.find((line) => pattern.test(line));
    if (found) return found;
    if (Date.now() > deadline) {
      throw new Error(`no console line matched ${pattern} within ${timeoutMs} ms; the page said:\n` +
                      lines.slice(-40).join("\n"));
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}
