// A static file server for the browser build, on 127.0.0.1 only:
//   node tools/web/serve.mjs DIR [PORT]    (PORT 0: any free port)
// Prints "serving DIR at http://127.0.0.1:PORT/" once it listens. A folder's address serves its
// index.html; nothing outside DIR is served. Files are sent gzipped to a browser that takes it, as a
// web host sends them (so a first visit over a slow network moves what it would on a real host). Used by scripts/web, the web tests and the benchmarks.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".ttf": "font/ttf", ".png": "image/png", ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8",
  ".md": "text/markdown; charset=utf-8",
};

const PACKED = new Set([".png"]);   // already compressed: sent as they are

export function serve(root, port = 0, host = "127.0.0.1") {
  root = path.resolve(root);
  const zipped = new Map();   // file -> { mtime, data } gzipped
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    let file = path.join(root, path.normalize(rel));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (!err && st.isDirectory()) file = path.join(file, "index.html");
      fs.readFile(file, (err2, data) => {
        if (err2) {
          res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
          return;
        }
        const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
        if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && !PACKED.has(path.extname(file))) {
          const mtime = fs.statSync(file).mtimeMs;
          let z = zipped.get(file);
          if (!z || z.mtime !== mtime) zipped.set(file, (z = { mtime, data: zlib.gzipSync(data, { level: 9 }) }));
          data = z.data;
          headers["Content-Encoding"] = "gzip";
          headers["Vary"] = "Accept-Encoding";
        }
        headers["Content-Length"] = data.length;
        res.writeHead(200, headers);
        res.end(req.method === "HEAD" ? undefined : data);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node tools/web/serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const server = await serve(dir, Number(port ?? 8018)).catch((e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
  console.log(`serving ${dir} at http://127.0.0.1:${server.address().port}/`);
}
