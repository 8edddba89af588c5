// Serves the built web game from one folder, with the headers it needs: the
// page must be cross-origin isolated for the game's worker threads (COOP and
// COEP), files go compressed (brotli or gzip) when the browser takes it, and
// .wasm as application/wasm. Static files only; nothing outside the folder.
//
//   node scripts/web_serve.mjs FOLDER [--port 8080] [--host 127.0.0.1]
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { brotliCompressSync, gzipSync, constants } from "node:zlib";

const args = process.argv.slice(2);
let folder = null;
let port = 8080;
let host = "127.0.0.1";
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--port") port = Number(args[++i]);
  else if (args[i] === "--host") host = args[++i];
  else folder = args[i];
}
if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error("usage: node scripts/web_serve.mjs FOLDER [--port N] [--host ADDRESS]");
  process.exit(2);
}
const root = resolve(folder);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};
const compressed = new Map();  // path + encoding + mtime -> bytes

async function body(path, encoding, mtime) {
  const key = `${path}\0${encoding}\0${mtime}`;
  if (compressed.has(key)) return compressed.get(key);
  const raw = await readFile(path);
  let out = raw;
  if (encoding === "br") {
    out = brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } });
  } else if (encoding === "gzip") {
    out = gzipSync(raw, { level: 9 });
  }
  compressed.set(key, out);
  return out;
}

const server = createServer(async (request, response) => {
  const headers = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "X-Content-Type-Options": "nosniff",
    "Cache-Control": "no-cache",
  };
  try {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, headers).end();
      return;
    }
    const url = new URL(request.url, "http://localhost");
    let path = normalize(join(root, decodeURIComponent(url.pathname)));
    if (path !== root && !path.startsWith(root + sep)) {
      response.writeHead(403, headers).end();
      return;
    }
    let info = await stat(path).catch(() => null);
    if (info && info.isDirectory()) {
      path = join(path, "index.html");
      info = await stat(path).catch(() => null);
    }
    if (!info || !info.isFile()) {
      response.writeHead(404, { ...headers, "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const type = types[extname(path)] || "application/octet-stream";
    const accepted = String(request.headers["accept-encoding"] || "");
    const encoding = type.startsWith("image/") ? null
        : /\bbr\b/.test(accepted) ? "br" : /\bgzip\b/.test(accepted) ? "gzip" : null;
    const bytes = await body(path, encoding, info.mtimeMs);
    const out = { ...headers, "Content-Type": type, "Content-Length": bytes.length, "Vary": "Accept-Encoding",
                  "ETag": `"${info.size}-${Math.floor(info.mtimeMs)}-${encoding || "id"}"` };
    if (encoding) out["Content-Encoding"] = encoding;
    if (request.headers["if-none-match"] === out.ETag) {
      response.writeHead(304, headers).end();
      return;
    }
    response.writeHead(200, out);
    response.end(request.method === "HEAD" ? undefined : bytes);
  } catch (error) {
    response.writeHead(500, { ...headers, "Content-Type": "text/plain" }).end("server error\n");
  }
});
server.listen(port, host, () => {
  const address = server.address();
  console.log(`tinto: serving ${root} on http://${host.includes(":") ? `[${host}]` : host}:${address.port}/`);
});
