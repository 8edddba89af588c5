// Draws the web app's icons from the game's own icon (a pixel-art PNG):
// icon-192.png and icon-512.png scaled with the nearest pixel, so the pixels
// stay crisp, and icon-maskable-512.png, the icon inside the round safe zone
// that a phone's mask keeps, on a square of the icon's own background.
//
//   node scripts/web_icons.mjs ICON.png OUTPUT_FOLDER
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync, inflateSync } from "node:zlib";

const [source, folder] = process.argv.slice(2);
if (!source || !folder) {
  console.error("usage: node scripts/web_icons.mjs ICON.png OUTPUT_FOLDER");
  process.exit(2);
}

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

// 8-bit RGBA or RGB, not interlaced: what the game's icon is.
function decode(bytes) {
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error("not a PNG file");
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("latin1", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], color = body[9], interlace = body[12];
      if (depth !== 8 || (color !== 6 && color !== 2) || interlace !== 0) {
        throw new Error("the icon must be an 8-bit RGB or RGBA PNG without interlacing");
      }
      channels = color === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let value = row[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = value & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) {
        rgba[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
      }
    }
    line.copy(previous);
  }
  return { width, height, rgba };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}
function encode({ width, height, rgba }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; ++y) {
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(raw, { level: 9 })),
                        chunk("IEND", Buffer.alloc(0))]);
}

// The icon at size x size, drawn into a square of side `canvas` at its
// middle, on `background` (or clear).
function draw(icon, size, canvas, background) {
  const rgba = Buffer.alloc(canvas * canvas * 4);
  if (background) {
    for (let i = 0; i < canvas * canvas; ++i) background.copy(rgba, i * 4);
  }
  const origin = Math.floor((canvas - size) / 2);
  for (let y = 0; y < size; ++y) {
    const sy = Math.min(icon.height - 1, Math.floor(y * icon.height / size));
    for (let x = 0; x < size; ++x) {
      const sx = Math.min(icon.width - 1, Math.floor(x * icon.width / size));
      const from = (sy * icon.width + sx) * 4;
      const to = ((origin + y) * canvas + origin + x) * 4;
      const alpha = icon.rgba[from + 3] / 255;
      for (let k = 0; k < 3; ++k) {
        rgba[to + k] = Math.round(icon.rgba[from + k] * alpha + rgba[to + k] * (1 - alpha));
      }
      rgba[to + 3] = Math.max(icon.rgba[from + 3], rgba[to + 3]);
    }
  }
  return { width: canvas, height: canvas, rgba };
}

const icon = decode(readFileSync(source));
// The icon's background: the colour at its middle row's left inner edge,
// where the rounded tile is plain.
const edge = ((icon.height >> 1) * icon.width + Math.floor(icon.width / 16)) * 4;
const background = Buffer.from([icon.rgba[edge], icon.rgba[edge + 1], icon.rgba[edge + 2], 255]);
writeFileSync(join(folder, "icon-192.png"), encode(draw(icon, 192, 192, null)));
writeFileSync(join(folder, "icon-512.png"), encode(draw(icon, 512, 512, null)));
// The safe zone is the middle circle of 80% of the side: the brush, in the
// middle of the icon's tile, stays inside it at three quarters of the side;
// the tile's corners that a mask may cut are the background's colour.
writeFileSync(join(folder, "icon-maskable-512.png"), encode(draw(icon, 384, 512, background)));
