// Script lines for the game's script player, worked out from the picture
// files, as the desktop's end-to-end runs do: a picture colored to the end
// with taps (and a held drag, the magic wand and the bomb), the tutorial's
// taps, and the game clock at which a DAILY picture is the newest one.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { phone, projectRoot } from "./browser.mjs";
import { canvasHeight } from "./touch.mjs";

const pictures = join(projectRoot, "content", "pictures");

// The picture file's grid (row 0 at the bottom) and palette size.
export function readGrid(file) {
  const lines = readFileSync(join(pictures, file), "utf8").split("\n");
  const [w, h] = lines[4].split(",").map(Number);
  const cells = [];
  for (let y = 0; y < h; ++y) cells.push(...lines[5 + y].split(",").map(Number));
  let colors = 0;
  for (const line of lines.slice(5 + h)) if (line.includes(",")) ++colors;
  return { w, h, colors, cells, at: (x, y) => cells[y * w + x] };
}

// An hour after 18:00 on the day the DAILY picture of this file is released.
export function releaseEvening(file) {
  const lines = readFileSync(join(pictures, "catalog.txt"), "utf8").split("\n");
  let start = null;
  let daily = false;
  let index = -1;
  let count = 0;
  for (const line of lines) {
    const m = line.match(/^daily-start: (\d+)-(\d+)-(\d+)/);
    if (m) start = Date.UTC(+m[1], +m[2] - 1, +m[3]);
    if (line.startsWith("[")) daily = line === "[DAILY]";
    if (!daily || line === "" || line[0] === "#" || line[0] === "[") continue;
    if (line === file) index = count;
    ++count;
  }
  if (index < 0 || start === null) throw new Error(`${file} is not a DAILY picture`);
  const day = new Date(start + index * 86400000).toISOString().slice(0, 10);
  return `${day} 19:00:00`;
}

// The phone's canvas height, and the middle of the coloring screen's picture
// area on a canvas of a height (y down): the area runs from the top bar, 160
// units high, down to 550 units above the bottom edge.
export const phoneCanvas = canvasHeight(phone.viewport);
export function areaMiddle(height = phoneCanvas) {
  return (160 + height - 550) / 2;
}

// Where a cell of the picture lies on the canvas (y down): the picture is
// fitted at 40 units a cell at most, centered in the picture area (25 units
// of room on each side).
export function fit(grid, height = phoneCanvas) {
  const cell = Math.min(1030 / grid.w, (height - 760) / grid.h, 40);
  const centerY = areaMiddle(height);
  const X = (x) => Math.trunc(540 + (x + 0.5 - grid.w / 2) * cell);
  const Y = (y) => Math.trunc(centerY - (y + 0.5 - grid.h / 2) * cell);
  return { X, Y, tap: (x, y) => `tap ${X(x)} ${Y(y)}\n` };
}

// Taps over the upper part of the picture area (the part a 9:16 phone
// shows), every cell there at the tutorial's full zoom.
export function tutorialTaps() {
  let out = "";
  for (let y = 310; y <= 1330; y += 120) for (let x = 60; x <= 1020; x += 120) out += `tap ${x} ${y}\n`;
  return out;
}

// Colors the whole picture: color 1 along its longest row with a held drag,
// the wand on the three largest areas, the bomb three times where most is
// left, then a tap on every cell not yet sure to be colored, color by color
// (the strip keeps the first unfinished color selected).
export function colorAll(grid, midway = "") {
  const f = fit(grid);
  const n = grid.cells.length;
  const done = grid.cells.map((c) => c < 0);
  let script = "";
  let run = { length: 0, x: 0, y: 0 };
  for (let y = 0; y < grid.h; ++y) {
    for (let x = 0, length = 0; x < grid.w; ++x) {
      length = grid.at(x, y) === 0 ? length + 1 : 0;
      if (length > run.length) run = { length, x: x - length + 1, y };
    }
  }
  if (run.length > 0) {
    script += "# a press held still paints where the finger goes\n";
    script += `press ${f.X(run.x)} ${f.Y(run.y)}\nwait 1.2\n`;
    for (let x = run.x; x < run.x + run.length; ++x) {
      script += `move ${f.X(x)} ${f.Y(run.y)}\nwait 0.05\n`;
      done[run.y * grid.w + x] = true;
    }
    script += "release\nwait 0.3\n";
  }
  const seen = new Array(n).fill(false);
  const areas = [];
  for (let first = 0; first < n; ++first) {
    if (grid.cells[first] < 0 || seen[first]) continue;
    const members = [first];
    const stack = [first];
    seen[first] = true;
    while (stack.length) {
      const at = stack.pop();
      const x = at % grid.w;
      const y = Math.floor(at / grid.w);
      for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
        const nx = x + dx;
        const ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= grid.w || ny >= grid.h) continue;
        const next = ny * grid.w + nx;
        if (seen[next] || grid.cells[next] !== grid.cells[first]) continue;
        seen[next] = true;
        members.push(next);
        stack.push(next);
      }
    }
    areas.push(members);
  }
  areas.sort((a, b) => b.length - a.length);
  script += "# the magic wand colors an area of one color\n";
  for (const area of areas.slice(0, 3)) {
    script += "tap @wand\nwait 0.2\n" + f.tap(area[0] % grid.w, Math.floor(area[0] / grid.w)) + "wait 0.4\n";
    for (const member of area) done[member] = true;
  }
  script += "# the bomb colors a disc of cells\n";
  const inner = (x, y, visit) => {
    for (let dy = -3; dy <= 3; ++dy) {
      for (let dx = -3; dx <= 3; ++dx) {
        const nx = x + dx;
        const ny = y + dy;
        if (dx * dx + dy * dy <= 9 && nx >= 0 && ny >= 0 && nx < grid.w && ny < grid.h) visit(ny * grid.w + nx);
      }
    }
  };
  for (let b = 0; b < 3; ++b) {
    let best = { left: -1, x: 0, y: 0 };
    for (let y = 0; y < grid.h; ++y) {
      for (let x = 0; x < grid.w; ++x) {
        if (grid.at(x, y) < 0) continue;
        let left = 0;
        inner(x, y, (at) => { left += done[at] ? 0 : 1; });
        if (left > best.left) best = { left, x, y };
      }
    }
    script += "tap @bomb\nwait 0.2\n" + f.tap(best.x, best.y) + "wait 0.4\n";
    inner(best.x, best.y, (at) => { done[at] = true; });
  }
  script += midway;
  for (let c = 0; c < grid.colors; ++c) {
    for (let y = 0; y < grid.h; ++y) {
      for (let x = 0; x < grid.w; ++x) {
        if (grid.at(x, y) === c && !done[y * grid.w + x]) script += f.tap(x, y);
      }
    }
  }
  return script;
}
