// Makes the web build's served folder from the assembled one. Every file gets a name with a hash
// of its bytes (escape.wasm -> escape.0123456789abcdef.wasm), so a browser may keep it for good;
// only the pages and the files a copy of the build may edit keep their names (the pages refer to
// the others by their new names). manifest.json lists every file: its name as assembled, the
// name it is served under, its size and SHA-256, and the sizes of its .gz and .br beside it
// (made here for every file they make smaller).
//   node tools/publish_web.mjs STAGE OUT [--content FILE]
// FILE (a path inside STAGE) is the content layout the page reads; it goes into the manifest as
// "content" instead of being served. Files of an earlier run that OUT no longer needs are removed.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

// Served under their own names: the pages (their addresses are what a player or a portal opens)
// and the scene and settings, which a copy of the build may change by editing them alone.
const KEEP_NAME = [/^[^/]+\.html$/, /^content\/scene\.json$/, /^content\/settings\.json$/];
const MANIFEST = 'manifest.json';
// A precompressed copy is kept only when it saves at least this share of the bytes.
const WORTH_COMPRESSING = 0.95;

const gzip = promisify(zlib.gzip);
const brotli = promisify(zlib.brotliCompress);

function usage() {
  console.error('usage: node tools/publish_web.mjs STAGE OUT [--content FILE]');
  process.exit(2);
}

const args = process.argv.slice(2);
let contentFile = null;
const at = args.indexOf('--content');
if (at >= 0) {
  contentFile = args[at + 1] ?? usage();
  args.splice(at, 2);
}
if (args.length !== 2) usage();
const [stage, out] = args.map((a) => path.resolve(a));

function filesUnder(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const rel = prefix + entry.name;
    if (entry.isDirectory()) return filesUnder(path.join(dir, entry.name), `${rel}/`);
    return entry.isFile() ? [rel] : [];
  }).sort();
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

function hashedName(rel, hash) {
  const { dir, name, ext } = path.posix.parse(rel);
  return path.posix.join(dir, `${name}.${hash.slice(0, 16)}${ext}`);
}

// Each page's references to renamed files (as quoted attribute values relative to the page).
function rewriteReferences(rel, text, renamed) {
  const from = path.posix.dirname(rel);
  for (const [original, url] of renamed) {
    const quoted = (p) => `"${path.posix.relative(from, p)}"`;
    text = text.split(quoted(original)).join(quoted(url));
  }
  return text;
}

// Writes `bytes` to OUT/url with its .gz and .br when they are worth it; returns their sizes.
// Files whose name holds their hash are made once: the same name means the same bytes.
async function publish(url, bytes, immutable) {
  const target = path.join(out, url);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  const sizes = {};
  const made = [];
  const variants = [
    ['gzip', '.gz', () => gzip(bytes, { level: 9 })],
    ['br', '.br', () => brotli(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    })],
  ];
  await Promise.all(variants.map(async ([encoding, suffix, compress]) => {
    const file = target + suffix;
    const reuse = immutable && fs.existsSync(file);
    const packed = reuse ? fs.readFileSync(file) : await compress();
    if (packed.length >= bytes.length * WORTH_COMPRESSING) return;
    sizes[encoding] = packed.length;
    made.push(url + suffix);
    if (!reuse) fs.writeFileSync(file, packed);
  }));
  if (!(immutable && fs.existsSync(target))) fs.writeFileSync(target, bytes);
  return { sizes, made: [url, ...made] };
}

const files = filesUnder(stage).filter((rel) => rel !== MANIFEST);
const content = contentFile === null ? undefined : JSON.parse(fs.readFileSync(path.join(stage, contentFile), 'utf8'));
const entries = {};
const renamed = [];
const kept = [];
for (const rel of files) {
  if (rel === contentFile) continue;
  if (KEEP_NAME.some((pattern) => pattern.test(rel))) {
    kept.push(rel);
    continue;
  }
  const bytes = fs.readFileSync(path.join(stage, rel));
  const hash = sha256(bytes);
  entries[rel] = { url: hashedName(rel, hash), size: bytes.length, sha256: hash, bytes };
  renamed.push([rel, entries[rel].url]);
}
for (const rel of kept) {
  let bytes = fs.readFileSync(path.join(stage, rel));
  if (rel.endsWith('.html')) bytes = Buffer.from(rewriteReferences(rel, bytes.toString('utf8'), renamed));
  entries[rel] = { url: rel, size: bytes.length, sha256: sha256(bytes), bytes, mutable: true };
}

fs.mkdirSync(out, { recursive: true });
const wanted = new Set();
const listed = {};
await Promise.all(Object.entries(entries).map(async ([rel, e]) => {
  const { sizes, made } = await publish(e.url, e.bytes, !e.mutable);
  made.forEach((name) => wanted.add(name));
  listed[rel] = { url: e.url, size: e.size, sha256: e.sha256, ...sizes };
}));
const manifest = { files: Object.fromEntries(Object.keys(listed).sort().map((rel) => [rel, listed[rel]])) };
if (content !== undefined) manifest.content = content;
const { made } = await publish(MANIFEST, Buffer.from(`${JSON.stringify(manifest, null, 1)}\n`), false);
made.forEach((name) => wanted.add(name));

for (const rel of filesUnder(out)) {
  if (!wanted.has(rel)) fs.rmSync(path.join(out, rel));
}
// Folders left empty, the deepest first.
const dirs = fs.readdirSync(out, { recursive: true, withFileTypes: true })
  .filter((d) => d.isDirectory())
  .map((d) => path.join(d.parentPath ?? d.path, d.name))
  .sort((a, b) => b.length - a.length);
for (const dir of dirs) {
  if (fs.readdirSync(dir).length === 0) fs.rmdirSync(dir);
}
