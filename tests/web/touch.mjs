// Real touches on the page, through Chromium's input (the same path a
// phone's fingers take): taps, a held drag and a two-finger pinch, at CSS
// pixel positions; and the game's own answers about where things are.
export class Touch {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  static async on(page) {
    return new Touch(page, await page.context().newCDPSession(page));
  }

  async send(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(point) {
    await this.send("touchStart", [point]);
    await this.page.waitForTimeout(60);
    await this.send("touchEnd", []);
    await this.page.waitForTimeout(60);
  }

  // Presses, holds still, then moves through the points and lifts.
  async holdAndDrag(points, holdMs, stepMs = 40) {
    await this.send("touchStart", [points[0]]);
    await this.page.waitForTimeout(holdMs);
    for (const p of points.slice(1)) {
      await this.send("touchMove", [p]);
      await this.page.waitForTimeout(stepMs);
    }
    await this.send("touchEnd", []);
  }

  // Two fingers on a horizontal line around center, from one gap to another.
  async pinch(center, fromGap, toGap, steps = 12, stepMs = 40) {
    const at = (gap) => [{ x: center.x - gap / 2, y: center.y }, { x: center.x + gap / 2, y: center.y }];
    await this.send("touchStart", at(fromGap));
    for (let i = 1; i <= steps; ++i) {
      await this.page.waitForTimeout(stepMs);
      await this.send("touchMove", at(fromGap + ((toGap - fromGap) * i) / steps));
    }
    await this.page.waitForTimeout(stepMs);
    await this.send("touchEnd", []);
  }
}

// Polls the game until "expect KIND VALUE" holds.
export async function waitForGame(page, kind, value, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  let found;
  for (;;) {
    found = await page.evaluate(([k, v]) => window.tinto.expect(k, v), [kind, value]);
    if (found === value) return;
    if (Date.now() > deadline) throw new Error(`expected ${kind} ${value}, the game shows ${found}`);
    await page.waitForTimeout(100);
  }
}

// Where the active node of a name is (CSS pixels), waiting for it to show.
export async function locate(page, name, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const point = await page.evaluate((n) => window.tinto.locate(n), name);
    if (point) return point;
    if (Date.now() > deadline) throw new Error(`no node ${name} on the screen`);
    await page.waitForTimeout(100);
  }
}

// The game's canvas on a page of this viewport: 1080 units across and as
// tall as the shape of the page's drawing surface (whole device pixels),
// from 1920 units (9:16) to 2520 (9:21).
export function canvasHeight(viewport, pixelRatio = 2.625) {
  const width = Math.floor(viewport.width * pixelRatio);
  const height = Math.floor(viewport.height * pixelRatio);
  return Math.min(2520, Math.max(1920, Math.round(1080 * height / width)));
}

// A point of the game's canvas (y down) in CSS pixels of a page of this
// viewport: the canvas fitted and centered.
export function canvasToCss(viewport, x, y) {
  const height = canvasHeight(viewport);
  const scale = Math.min(viewport.width / 1080, viewport.height / height);
  const left = (viewport.width - 1080 * scale) / 2;
  const top = (viewport.height - height * scale) / 2;
  return { x: left + x * scale, y: top + y * scale };
}
