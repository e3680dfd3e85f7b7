// What the web build costs a player, run by hand (not a test):
//   node tools/web_measure.mjs OUTDIR [RUNS]
// Serves OUTDIR with tools/serve_web.mjs and opens index.html in headless chromium, each run in a
// fresh profile (empty cache), once on loopback and once with the network held to 10 Mbit/s and
// 40 ms each way (the browser's own network emulation). Each run loads the page, then reloads
// it. Prints, as medians over RUNS (default 5): the bytes that crossed the network (headers
// too, as the browser counts them) and the time from navigation to escapeGame.ready, for the
// first load and the reload; the first load's bytes by kind of file; and, on loopback, when the
// page's steps ended: the code and the content arrived, the module ran main ("escape:runtime"),
// the content was in the file system ("escape:content"), the title was drawn ("escape:ready").
// Then it plays the solving walkthrough (content/walkthrough/play.txt) in the page, every frame
// stepped and drawn (escapeGame.play), once every pack is in, and prints the size of the game's
// WebAssembly memory before and after (it never shrinks, so after is the most it used).
// Last, where pictures decode fastest: every content picture of the packs decoded by the game's
// own WebAssembly decoder on the page's thread, against the browser's decoder (createImageBitmap)
// in a worker, one picture after the other and all at once.
// playwright-core comes from tests/web/node_modules (npm ci there), or $PLAYWRIGHT_CORE.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [outdir, runsArg] = process.argv.slice(2);
if (!outdir) {
  console.error('usage: node tools/web_measure.mjs OUTDIR [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg ?? 5);
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require(process.env.PLAYWRIGHT_CORE ?? 'playwright-core');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

const NETWORKS = [
  { name: 'loopback', conditions: null },
  {
    name: '10 Mbit/s, 40 ms',
    conditions: { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 },
  },
];

function serve(dir) {
  const server = spawn(process.execPath, [path.join(here, 'serve_web.mjs'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`serve_web exited with ${code}`)));
    readline.createInterface({ input: server.stdout }).once('line', (address) => resolve({ server, address }));
  });
}

// The page's own timeline after ready: marks and resource timings, in ms from navigation. Files
// are matched with or without the hash in their names.
function timeline() {
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
  const resources = performance.getEntriesByType('resource');
  const ended = (pattern) => resources.find((r) => new RegExp(pattern).test(new URL(r.name).pathname))?.responseEnd;
  const content = resources.filter((r) => r.initiatorType === 'fetch' && r.name.includes('/content/'));
  return {
    'escape.js arrived': ended('/escape(\\.[0-9a-f]{16})?\\.js$'),
    'escape.wasm arrived': ended('/escape(\\.[0-9a-f]{16})?\\.wasm$'),
    'first content request': Math.min(...content.map((r) => r.startTime)),
    'last content arrived': Math.max(...content.map((r) => r.responseEnd)),
    'main ran (escape:runtime)': at('escape:runtime'),
    'content in files (escape:content)': at('escape:content'),
    'title drawn (escape:ready)': at('escape:ready'),
  };
}

// Loads the page (or reloads it) and waits for the game; bytes by file kind and the time taken.
async function load(page, cdp, how) {
  const bytes = new Map();
  const paths = new Map();
  const sent = (e) => paths.set(e.requestId, new URL(e.request.url).pathname);
  const finished = (e) => {
    const ext = path.extname(paths.get(e.requestId) ?? '') || '(none)';
    bytes.set(ext, (bytes.get(ext) ?? 0) + e.encodedDataLength);
  };
  cdp.on('Network.requestWillBeSent', sent);
  cdp.on('Network.loadingFinished', finished);
  const t0 = Date.now();
  await how();
  await page.waitForFunction(() => window.escapeGame !== undefined);
  await page.evaluate(() => window.escapeGame.ready);
  const ms = Date.now() - t0;
  await page.waitForLoadState('networkidle');
  cdp.off('Network.requestWillBeSent', sent);
  cdp.off('Network.loadingFinished', finished);
  const total = [...bytes.values()].reduce((a, b) => a + b, 0);
  return { ms, total, bytes, times: await page.evaluate(timeline) };
}

async function run(browser, address, conditions) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
  const first = await load(page, cdp, () => page.goto(new URL('index.html', address).href));
  const again = await load(page, cdp, () => page.reload());
  await context.close();
  return { first, again };
}

// No address but this machine resolves; this rather than request interception, which would turn
// the browser's cache off.
const offline = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--disable-background-networking'];
const { server, address } = await serve(outdir);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--headless', '--disable-gpu', ...offline] });
try {
  for (const network of NETWORKS) {
    const all = [];
    for (let i = 0; i < runs; i++) all.push(await run(browser, address, network.conditions));
    const m = (pick) => median(all.map(pick));
    console.log(`${network.name}, median of ${runs} fresh profiles:`);
    console.log(`  first load: ${kib(m((r) => r.first.total)).padStart(10)}, ready after ${String(m((r) => r.first.ms)).padStart(5)} ms   (${all.map((r) => r.first.ms).join(', ')})`);
    console.log(`  reload:     ${kib(m((r) => r.again.total)).padStart(10)}, ready after ${String(m((r) => r.again.ms)).padStart(5)} ms   (${all.map((r) => r.again.ms).join(', ')})`);
    if (network.conditions) continue;
    console.log('  first load by kind of file:');
    for (const [ext, n] of [...all[0].first.bytes].sort((a, b) => b[1] - a[1])) console.log(`    ${ext.padEnd(8)} ${kib(n).padStart(12)}`);
    console.log('  first load, ms from navigation:');
    for (const step of Object.keys(all[0].first.times)) {
      const xs = all.map((r) => r.first.times[step]).filter((x) => Number.isFinite(x));
      if (xs.length) console.log(`    ${step.padEnd(36)} ${median(xs).toFixed(0).padStart(6)}   (${xs.map((x) => x.toFixed(0)).join(', ')})`);
    }
  }
  await walkthroughMemory(browser, address);
  await decodePlaces(browser, address);
} finally {
  await browser.close();
  server.kill();
}

// A fresh profile's page with the game ready and every pack in.
async function openLanded(browser, address) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(new URL('index.html', address).href);
  await page.waitForFunction(() => window.escapeGame !== undefined);
  await page.evaluate(() => window.escapeGame.ready);
  await page.evaluate(() => window.escapeGame.landed());
  return { context, page };
}

async function walkthroughMemory(browser, address) {
  // The more-games lines are left out: the web's side menu differs there (the script is the android one).
  const script = fs.readFileSync(path.join(here, '../content/walkthrough/play.txt'), 'utf8')
    .split('\n').filter((line) => !line.includes('More_Games')).join('\n');
  const { context, page } = await openLanded(browser, address);
  const mib = (n) => `${(n / 1048576).toFixed(1)} MiB`;
  const before = await page.evaluate(() => window.escapeGame.memory());
  const t0 = Date.now();
  const played = await page.evaluate((text) => window.escapeGame.play(text), script);
  const after = await page.evaluate(() => window.escapeGame.memory());
  const end = JSON.parse(await page.evaluate(() => window.escapeGame.state()));
  await context.close();
  console.log(`solving walkthrough in the page (${((Date.now() - t0) / 1000).toFixed(1)} s):`);
  if (played.code !== 0) console.log(`  it stopped (exit ${played.code}): ${played.output.split('\n')[0]}`);
  else console.log(`  played to the end: ${end.code_arr?.length ?? 0} puzzles solved`);
  console.log(`  WebAssembly memory: ${mib(before)} with the title up and every pack in, ${mib(after)} after the walkthrough`);
}

// In the page: the pictures of every pack decoded by createImageBitmap in a worker.
async function browserDecoding() {
  const manifest = await (await fetch('manifest.json')).json();
  const pictures = [];
  for (const pack of manifest.content.packs) {
    const all = await (await fetch(manifest.files[pack.file].url)).arrayBuffer();
    let end = 0;
    for (const [file, size] of pack.parts) {
      if (file.endsWith('.png')) pictures.push(new Blob([new Uint8Array(all, end, size)], { type: 'image/png' }));
      end += size;
    }
  }
  const worker = new Worker(URL.createObjectURL(new Blob([`
    onmessage = async ({ data }) => {
      let t0 = performance.now();
      for (const blob of data) (await createImageBitmap(blob)).close();
      const oneByOne = performance.now() - t0;
      t0 = performance.now();
      (await Promise.all(data.map((blob) => createImageBitmap(blob)))).forEach((b) => b.close());
      postMessage({ pictures: data.length, oneByOne, allAtOnce: performance.now() - t0 });
    };`], { type: 'text/javascript' })));
  const result = await new Promise((done) => {
    worker.onmessage = ({ data }) => done(data);
    worker.postMessage(pictures);
  });
  worker.terminate();
  return result;
}

async function decodePlaces(browser, address) {
  const { context, page } = await openLanded(browser, address);
  const wasm = await page.evaluate(() => window.escapeGame.decodeAll());
  const browserSide = await page.evaluate(browserDecoding);
  await context.close();
  console.log(`decoding every content picture (${wasm.pictures}, ${(wasm.pixels / 1e6).toFixed(1)} Mpixel):`);
  console.log(`  WebAssembly decoder, on the page's thread:  ${wasm.ms.toFixed(0)} ms`);
  console.log(`  browser decoder in a worker, one by one:    ${browserSide.oneByOne.toFixed(0)} ms (${browserSide.pictures} pictures)`);
  console.log(`  browser decoder in a worker, all at once:   ${browserSide.allAtOnce.toFixed(0)} ms`);
}
