// Where the web build's start time and download go, run by hand (not a test):
//   node tools/web_measure.mjs OUTDIR [RUNS]
// Serves OUTDIR with tools/serve_web.mjs and opens index.html in headless chromium, each run in a
// fresh profile (empty cache). Prints, as medians over RUNS (default 5), when the page's steps
// ended, in ms from navigation: escape.js, escape.wasm and the content (files.pack) arrived, the
// module ran main ("escape:runtime" mark), the content was in the file system ("escape:content"),
// the title was drawn and input accepted ("escape:ready"); and the gzip -9 size of every file
// fetched until two seconds after ready, by kind.
// playwright-core comes from tests/web/node_modules (npm ci there), or $PLAYWRIGHT_CORE.
import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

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

function serve(dir) {
  const server = spawn(process.execPath, [path.join(here, 'serve_web.mjs'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`serve_web exited with ${code}`)));
    readline.createInterface({ input: server.stdout }).once('line', (address) => resolve({ server, address }));
  });
}

// The page's own timeline after ready: marks and resource timings, in ms from navigation.
function timeline() {
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
  const resources = performance.getEntriesByType('resource');
  const ended = (suffix) => resources.find((r) => r.name.endsWith(suffix))?.responseEnd;
  // The page's own requests (not the browser's for the icon).
  const content = resources.filter((r) => r.initiatorType === 'fetch' && r.name.includes('/content/'));
  return {
    'escape.js arrived': ended('/escape.js'),
    'escape.wasm arrived': ended('/escape.wasm'),
    'first content request': Math.min(...content.map((r) => r.startTime)),
    'files.pack arrived': ended('/files.pack'),
    'last content arrived': Math.max(...content.map((r) => r.responseEnd)),
    'main ran (escape:runtime)': at('escape:runtime'),
    'content in files (escape:content)': at('escape:content'),
    'title drawn (escape:ready)': at('escape:ready'),
  };
}

async function run(browser, address, keepBodies) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const bodies = [];
  if (keepBodies) page.on('response', (r) => bodies.push(r.body().then((b) => ({ url: r.url(), b }), () => null)));
  await page.goto(new URL('index.html', address).href);
  await page.waitForFunction(() => window.escapeGame !== undefined);
  await page.evaluate(() => window.escapeGame.ready);
  const times = await page.evaluate(timeline);
  if (keepBodies) await page.waitForTimeout(2000);
  const got = (await Promise.all(bodies)).filter(Boolean);
  await context.close();
  return { times, got };
}

// No address but this machine resolves; this rather than request interception, which would slow
// every request down.
const offline = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--disable-background-networking'];
const { server, address } = await serve(outdir);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--headless', '--disable-gpu', ...offline] });
try {
  const first = await run(browser, address, true);
  const kinds = {};
  let total = 0;
  for (const { url, b } of first.got) {
    const ext = path.extname(new URL(url).pathname) || '(none)';
    const k = (kinds[ext] ??= { files: 0, raw: 0, gzip: 0 });
    const gz = zlib.gzipSync(b, { level: 9 }).length;
    k.files += 1;
    k.raw += b.length;
    k.gzip += gz;
    total += gz;
  }
  console.log('fetched until 2 s after ready (each file gzip -9):');
  for (const [ext, k] of Object.entries(kinds).sort((a, b) => b[1].gzip - a[1].gzip))
    console.log(`  ${ext.padEnd(6)} ${String(k.files).padStart(4)} files ${kib(k.raw).padStart(12)} raw ${kib(k.gzip).padStart(12)} gzip`);
  console.log(`  total ${kib(total)} gzip`);

  const all = [first.times];
  for (let i = 1; i < runs; i++) all.push((await run(browser, address, false)).times);
  console.log(`ms from navigation, median of ${runs} fresh profiles (each run):`);
  for (const step of Object.keys(first.times)) {
    const xs = all.map((t) => t[step]).filter((x) => Number.isFinite(x));
    if (xs.length) console.log(`  ${step.padEnd(36)} ${median(xs).toFixed(0).padStart(6)}   (${xs.map((x) => x.toFixed(0)).join(', ')})`);
  }
} finally {
  await browser.close();
  server.kill();
}
