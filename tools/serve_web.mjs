// Serves one folder over HTTP on 127.0.0.1 for playing and testing the web build.
//   node tools/serve_web.mjs DIR [PORT]
// PORT (or $PORT) 0 or unset picks a free port. The first line on stdout is the address.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".wav": "audio/wav",
  ".ogg": "audio/ogg",
  ".ttf": "font/ttf",
  ".ico": "image/x-icon",
};

const [dirArg, portArg] = process.argv.slice(2);
if (!dirArg) {
  console.error("usage: node tools/serve_web.mjs DIR [PORT]");
  process.exit(2);
}
const root = fs.realpathSync(dirArg);
const port = Number(portArg ?? process.env.PORT ?? 0);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve_web: bad port ${portArg ?? process.env.PORT}`);
  process.exit(2);
}

function send(res, status, text) {
  res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "Cache-Control": "no-store" });
  res.end(text + "\n");
}

// The file a request names, or null when it would leave the folder or is not a plain file.
function resolve(urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split("?")[0]);
  } catch {
    return null;
  }
  if (rel.includes("\0")) return null;
  if (rel.endsWith("/")) rel += "index.html";
  const full = path.resolve(root, "." + path.posix.normalize("/" + rel));
  if (full !== root && !full.startsWith(root + path.sep)) return null;
  let real;
  try {
    real = fs.realpathSync(full);
  } catch {
    return null;
  }
  // A link inside the folder must not lead out of it either.
  if (!real.startsWith(root + path.sep)) return null;
  const stat = fs.statSync(real);
  return stat.isFile() ? { file: real, size: stat.size } : null;
}

const server = http.createServer((req, res) => {
  if (req.method !== "GET" && req.method !== "HEAD") return send(res, 405, "method not allowed");
  const found = resolve(req.url ?? "/");
  if (!found) return send(res, 404, "not found");
  res.writeHead(200, {
    "Content-Type": types[path.extname(found.file).toLowerCase()] ?? "application/octet-stream",
    "Content-Length": found.size,
    "Cache-Control": "no-cache",
    "X-Content-Type-Options": "nosniff",
  });
  if (req.method === "HEAD") return res.end();
  fs.createReadStream(found.file).pipe(res);
});

server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => server.close(() => process.exit(0)));
