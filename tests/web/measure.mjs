// Figures of the web build, run by hand (not a test):
//   tests/web/run.sh OUTDIR -- node measure.mjs [RUNS]
// - code download: escape.wasm + escape.js, gzip -9;
// - total download: every response the page receives until the game is ready, gzip -9 each;
// - start time: navigation to escapeGame.ready in a fresh profile (empty cache), median of RUNS;
// - frame time while the test scene's zoom view opens: intervals between animation frames and
//   the time spent inside them (the game's own frame work).
import path from 'node:path';
import zlib from 'node:zlib';
import {
  BASE, click, drag, gameReady, launch, newContext, openGame, stateWhen,
} from './support.mjs';

const runs = Number(process.argv[2] ?? 5);
const gz = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function codeSizes() {
  const sizes = {};
  const manifest = await (await fetch(new URL('manifest.json', BASE))).json();
  for (const name of ['escape.wasm', 'escape.js']) {
    const bytes = Buffer.from(await (await fetch(new URL(manifest.files[name].url, BASE))).arrayBuffer());
    sizes[name] = { raw: bytes.length, gzip: gz(bytes) };
  }
  return sizes;
}

// The shipped game (no test scene): what a player's browser fetches before the title shows.
async function downloads(browser) {
  const context = await newContext(browser);
  const page = await context.newPage();
  const bodies = [];
  page.on('response', (response) => bodies.push(response.body().then((b) => ({ url: response.url(), b }), () => null)));
  await page.goto(new URL('index.html', BASE).href);
  await gameReady(page);
  const got = (await Promise.all(bodies)).filter(Boolean);
  await context.close();
  const kinds = {};
  for (const { url, b } of got) {
    const ext = path.extname(new URL(url).pathname) || '(none)';
    kinds[ext] ??= { files: 0, raw: 0, gzip: 0 };
    kinds[ext].files += 1;
    kinds[ext].raw += b.length;
    kinds[ext].gzip += gz(b);
  }
  return kinds;
}

async function startTimes(browser) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const context = await newContext(browser);
    const page = await context.newPage();
    const t0 = Date.now();
    await page.goto(new URL('index.html', BASE).href);
    await gameReady(page);
    times.push(Date.now() - t0);
    await context.close();
  }
  return times;
}

// Wraps the page's animation frames before any script runs, to time each callback.
function timeFrames() {
  const work = [];
  const starts = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((now) => {
    const t0 = performance.now();
    starts.push(t0);
    callback(now);
    work.push(performance.now() - t0);
  });
  window.frameTimes = { work, starts };
}

async function zoomFrames(browser) {
  const context = await newContext(browser);
  await context.addInitScript(timeFrames);
  const page = await context.newPage();
  await openGame(page);
  await click(page, page, '/Title/Play_Page/Play');
  await click(page, page, '/Bg1/obj1');
  await stateWhen(page, (s) => s.inv_arr.includes(1) && s.mouse_enabled && s.i_box_move, 'the key in the strip');
  await drag(page, page, '/inventory/Boxes', '/Bg1/board1');
  await stateWhen(page, (s) => s.hit_arr.includes(1) && s.mouse_enabled, 'the lock open');
  await click(page, page, '/Bg1/zoom1');
  // From here on nothing but the game asks for animation frames: waits poll by timer.
  const from = await page.evaluate(() => window.frameTimes.work.length);
  await page.waitForFunction(() => JSON.parse(window.escapeGame.state()).zoom, null, { polling: 50 });
  // A second past the opening, so the whole animation is inside the window.
  await page.evaluate(() => new Promise((done) => setTimeout(done, 1000)));
  const { work, starts } = await page.evaluate((k) => ({
    work: window.frameTimes.work.slice(k),
    starts: window.frameTimes.starts.slice(k),
  }), from);
  await context.close();
  const intervals = starts.slice(1).map((t, i) => t - starts[i]);
  return { frames: work.length, work, intervals };
}

const browser = await launch();
try {
  const code = await codeSizes();
  console.log('code download (gzip -9):');
  for (const [name, s] of Object.entries(code)) console.log(`  ${name}: ${kib(s.raw)} raw, ${kib(s.gzip)} gzip`);
  console.log(`  together: ${kib(Object.values(code).reduce((a, s) => a + s.gzip, 0))}`);

  const kinds = await downloads(browser);
  let total = 0;
  console.log('total download of the shipped game until ready (each response gzip -9):');
  for (const [ext, k] of Object.entries(kinds)) {
    total += k.gzip;
    console.log(`  ${ext}: ${k.files} files, ${kib(k.raw)} raw, ${kib(k.gzip)} gzip`);
  }
  console.log(`  total: ${kib(total)} gzip`);

  const times = await startTimes(browser);
  console.log(`navigation to escapeGame.ready, ${runs} fresh profiles: median ${median(times)} ms (all: ${times.join(', ')} ms)`);

  const zoom = await zoomFrames(browser);
  const ms = (x) => `${x.toFixed(2)} ms`;
  console.log(`zoom view opening, ${zoom.frames} frames:`);
  console.log(`  frame interval: median ${ms(median(zoom.intervals))}, 95th ${ms(percentile(zoom.intervals, 0.95))}, max ${ms(Math.max(...zoom.intervals))}`);
  console.log(`  work inside a frame: median ${ms(median(zoom.work))}, 95th ${ms(percentile(zoom.work, 0.95))}, max ${ms(Math.max(...zoom.work))}`);
} finally {
  await browser.close();
}
