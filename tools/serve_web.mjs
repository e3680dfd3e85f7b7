// Serves one folder over HTTP on 127.0.0.1 for playing and testing the web build.
//   node tools/serve_web.mjs DIR [PORT]
// PORT (or $PORT) 0 or unset picks a free port. The first line on stdout is the address.
// Files whose names hold their hash (tools/publish_web.mjs) may be kept by the browser for a
// year; every other file is revalidated, by its ETag. A file with a .br or .gz beside it is sent
// as that when the request accepts the encoding. A file that cannot be read ends its own
// response (404 or 500); the server goes on.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pipeline } from 'node:stream/promises';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.ttf': 'font/ttf',
  '.ico': 'image/x-icon',
};

// Brotli first: it makes the smaller files.
const encodings = [['br', '.br'], ['gzip', '.gz']];
const HASHED_NAME = /\.[0-9a-f]{16}\.[^./]+$/;

const [dirArg, portArg] = process.argv.slice(2);
if (!dirArg) {
  console.error('usage: node tools/serve_web.mjs DIR [PORT]');
  process.exit(2);
}
const root = fs.realpathSync(dirArg);
const port = Number(portArg ?? process.env.PORT ?? 0);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve_web: bad port ${portArg ?? process.env.PORT}`);
  process.exit(2);
}

function send(res, status, text) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
  res.end(`${text}\n`);
}

// The file a request names, or null when it would leave the folder.
function resolve(urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (rel.includes('\0')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  const full = path.resolve(root, `.${path.posix.normalize(`/${rel}`)}`);
  return full.startsWith(root + path.sep) ? full : null;
}

// The encodings a request accepts ("br;q=0" refuses one).
function accepted(header) {
  const names = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

// Opens the file and checks it through its descriptor, so what is sent is what was checked even
// when the file is replaced meanwhile. Null for anything but a plain file inside the folder.
async function openFile(full) {
  let real;
  try {
    real = await fs.promises.realpath(full);
  } catch (err) {
    if (err.code === 'ENOENT' || err.code === 'ENOTDIR') return null;
    throw err;
  }
  // A link inside the folder must not lead out of it either.
  if (!real.startsWith(root + path.sep)) return null;
  let handle;
  try {
    handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  } catch (err) {
    if (err.code === 'ENOENT' || err.code === 'ENOTDIR') return null;
    throw err;
  }
  const stat = await handle.stat().catch(async (err) => {
    await handle.close();
    throw err;
  });
  if (!stat.isFile()) {
    await handle.close();
    return null;
  }
  return { handle, stat };
}

// The precompressed copy the request accepts, else the file itself.
async function openVariant(full, acceptEncoding) {
  const names = accepted(acceptEncoding);
  let compressed = false;
  for (const [name, suffix] of encodings) {
    if (!fs.existsSync(full + suffix)) continue;
    compressed = true;
    if (!names.has(name)) continue;
    const opened = await openFile(full + suffix);
    if (opened) return { ...opened, encoding: name, compressed };
  }
  const opened = await openFile(full);
  return opened && { ...opened, encoding: null, compressed };
}

async function answer(req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'method not allowed');
  const full = resolve(req.url ?? '/');
  const found = full && await openVariant(full, req.headers['accept-encoding']);
  if (!found) return send(res, 404, 'not found');
  const { handle, stat, encoding, compressed } = found;
  try {
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
    const headers = {
      'Content-Type': types[path.extname(full).toLowerCase()] ?? 'application/octet-stream',
      'Cache-Control': HASHED_NAME.test(full) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: etag,
      'X-Content-Type-Options': 'nosniff',
    };
    if (compressed) headers.Vary = 'Accept-Encoding';
    if (encoding) headers['Content-Encoding'] = encoding;
    const tags = (req.headers['if-none-match'] ?? '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (tags.includes(etag) || tags.includes('*')) {
      res.writeHead(304, headers);
      return res.end();
    }
    headers['Content-Length'] = stat.size;
    if (req.method === 'HEAD' || stat.size === 0) {
      res.writeHead(200, headers);
      return res.end();
    }
    // The first bytes are read before the head goes out, so a file that cannot be read still
    // gets its error status.
    const stream = handle.createReadStream({ start: 0, end: stat.size - 1, autoClose: false });
    await new Promise((done, fail) => {
      stream.once('readable', done);
      stream.once('error', fail);
    });
    res.writeHead(200, headers);
    await pipeline(stream, res);
  } finally {
    await handle.close().catch(() => {});
  }
}

const server = http.createServer((req, res) => {
  answer(req, res).catch((err) => {
    // The client going away mid-answer is no fault of the file.
    if (err.code !== 'ERR_STREAM_PREMATURE_CLOSE') console.error(`serve_web: ${req.url}: ${err.message}`);
    send(res, err.code === 'ENOENT' ? 404 : 500, 'cannot read the file');
  });
});
server.on('clientError', (err, socket) => socket.destroy());

server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
