// The web build's download in gzip bytes (each file gzip -9, as a server without brotli sends it),
// run by hand (a measurement, not a test):
//   node tools/web_sizes.mjs OUTDIR
// Prints each file the page fetches before the title takes input (the page, its script, the
// manifest, the code, the scene, the settings and the first pack) and their sum, then the other
// packs and the whole game's sum. The browser fetches the icon as well but the page does not wait
// for it: it is listed, not summed. The sample portal is not the game and is left out.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [outdir] = process.argv.slice(2);
if (!outdir) {
  console.error('usage: node tools/web_sizes.mjs OUTDIR');
  process.exit(2);
}
const manifest = JSON.parse(fs.readFileSync(path.join(outdir, 'manifest.json'), 'utf8'));
const url = (name) => (name === 'manifest.json' ? name : manifest.files[name].url);
const gzipped = (name) => zlib.gzipSync(fs.readFileSync(path.join(outdir, url(name))), { level: 9 }).length;
const packs = manifest.content.packs.map((pack) => pack.file);

const mb = (n) => `${(n / 1e6).toFixed(3)} MB`;
const row = (name, bytes, note = '') => console.log(`  ${name.padEnd(24)} ${String(bytes).padStart(9)}${note}`);
function sum(names) {
  let total = 0;
  for (const name of names) {
    const bytes = gzipped(name);
    total += bytes;
    row(name, bytes);
  }
  return total;
}
console.log('before the title takes input (gzip -9 bytes):');
const first = sum(['manifest.json', 'index.html', 'escape_page.js', 'escape.js', 'escape.wasm',
  'content/scene.json', 'content/settings.json', packs[0]]);
row('icon.png', gzipped('icon.png'), '  (not waited for)');
row('sum', first, `  (${mb(first)})`);
console.log('the rest of the game:');
const rest = sum(packs.slice(1));
console.log(`whole game: ${first + rest} bytes (${mb(first + rest)}); code ${mb(gzipped('escape.wasm'))} wasm + ${mb(gzipped('escape.js'))} JS`);
