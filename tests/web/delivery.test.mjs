// How the shipped web build reaches a player: precompressed files by Accept-Encoding, a reload
// from the browser's cache, the loading bar, and the player's message with Retry when a file
// cannot be fetched.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import http from 'node:http';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';
import { BASE, gameReady, gameState, launch, newContext } from './support.mjs';

const PAGE = new URL('index.html', BASE).href;

let browser;
let manifest;
before(async () => {
  browser = await launch();
  manifest = await (await fetch(new URL('manifest.json', BASE))).json();
});
after(async () => {
  await browser?.close();
});

// One raw answer (node's fetch would undo the encoding): status, headers and body as sent.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (p) => parts.push(p));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
      res.on('error', reject);
    }).on('error', reject);
  });
}

const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

test('every precompressed file goes out in the encoding the request accepts, the same bytes', async () => {
  const cases = [
    { accept: 'br', encoding: 'br' },
    { accept: 'gzip', encoding: 'gzip' },
    { accept: 'gzip, deflate, br, zstd', encoding: 'br' },
    { accept: 'br;q=0, gzip', encoding: 'gzip' },
    { accept: '', encoding: undefined },
  ];
  const compressed = Object.entries(manifest.files).filter(([, f]) => f.br && f.gzip);
  const names = compressed.map(([name]) => name);
  for (const expected of ['escape.wasm', 'escape.js', 'index.html', 'content/scene.json']) assert.ok(names.includes(expected), expected);
  for (const [name, file] of compressed) {
    for (const c of cases) {
      const what = `${name} with Accept-Encoding "${c.accept}"`;
      const res = await get(new URL(file.url, BASE), { 'Accept-Encoding': c.accept });
      assert.equal(res.status, 200, what);
      assert.equal(res.headers['content-encoding'], c.encoding, what);
      assert.equal(res.headers.vary, 'Accept-Encoding', what);
      assert.equal(Number(res.headers['content-length']), c.encoding ? file[c.encoding] : file.size, what);
      const bytes = c.encoding ? decoders[c.encoding](res.body) : res.body;
      assert.equal(sha256(bytes), file.sha256, what);
    }
  }
});

test('hashed files may be kept for good, the page is revalidated, and an ETag answers 304', async () => {
  const cases = [
    { name: 'escape.wasm', cache: 'public, max-age=31536000, immutable' },
    { name: `${manifest.content.packs[0].file}`, cache: 'public, max-age=31536000, immutable' },
    { name: 'index.html', cache: 'no-cache' },
    { name: 'content/settings.json', cache: 'no-cache' },
  ];
  for (const c of cases) {
    const url = new URL(manifest.files[c.name].url, BASE);
    const first = await get(url, { 'Accept-Encoding': 'br' });
    assert.equal(first.headers['cache-control'], c.cache, c.name);
    assert.match(first.headers.etag, /^"[^"]+"$/, c.name);
    const again = await get(url, { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304, c.name);
    assert.equal(again.body.length, 0, c.name);
    // The other encoding is another representation, with a tag of its own.
    const other = await get(url, { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
    assert.equal(other.status, 200, `${c.name} as gzip`);
  }
  assert.notEqual(manifest.files['escape.wasm'].url, 'escape.wasm');
  assert.match(manifest.files['escape.wasm'].url, /^escape\.[0-9a-f]{16}\.wasm$/);
});

// Bytes the page receives over the network (headers too), counted by the browser, and the
// status each path was answered with on the wire (a revalidated file: 304); a response from the
// cache counts nothing.
async function countTransfers(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  const paths = new Map();
  const statuses = new Map();
  // The browser may report a request's answer before the request itself.
  cdp.on('Network.requestWillBeSent', (e) => paths.set(e.requestId, new URL(e.request.url).pathname));
  cdp.on('Network.responseReceivedExtraInfo', (e) => statuses.set(e.requestId, e.statusCode));
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  return {
    cdp,
    bytes: () => bytes,
    statuses: () => [...statuses].map(([id, status]) => [paths.get(id), status]).sort(),
    reset: () => {
      bytes = 0;
      statuses.clear();
    },
  };
}

test('a reload of the game transfers at most 50 KB: the page is revalidated, the rest comes from the cache', async () => {
  const context = await newContext(browser, { cached: true });
  try {
    const page = await context.newPage();
    const counter = await countTransfers(page);
    await page.goto(PAGE);
    await gameReady(page);
    await page.waitForLoadState('networkidle');
    assert.ok(counter.bytes() > 1_000_000, `the first load counted ${counter.bytes()} bytes`);

    counter.reset();
    await page.reload();
    await gameReady(page);
    await page.waitForLoadState('networkidle');
    assert.ok(counter.bytes() <= 50 * 1024, `the reload transferred ${counter.bytes()} bytes`);
    // Only the files under their own names go to the server again; none comes back whole.
    assert.deepEqual(counter.statuses(), [
      ['/content/scene.json', 304], ['/content/settings.json', 304], ['/index.html', 304], ['/manifest.json', 304],
    ]);
    assert.equal((await gameState(page)).resume, false);
  } finally {
    await context.close();
  }
});

test('the loading bar counts the bytes up to 100 % before the game is ready (10 Mbit/s, 40 ms)', async () => {
  const context = await newContext(browser, { cached: true });
  try {
    await context.addInitScript(() => {
      const seen = (window.loadingSeen = { values: [], texts: [], atReady: null });
      new MutationObserver(() => {
        const bar = document.getElementById('bar');
        if (!bar) return;
        seen.values.push(Number(bar.getAttribute('aria-valuenow')));
        seen.texts.push(document.getElementById('status').textContent);
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
      const waitForGame = () => {
        if (!window.escapeGame) return setTimeout(waitForGame, 0);
        window.escapeGame.ready.then(() => {
          seen.atReady = Number(document.getElementById('bar').getAttribute('aria-valuenow'));
        });
      };
      waitForGame();
    });
    const page = await context.newPage();
    const counter = await countTransfers(page);
    await counter.cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8,
    });
    await page.goto(PAGE);
    await gameReady(page);
    const seen = await page.evaluate(() => window.loadingSeen);
    const between = seen.values.filter((v) => v > 0 && v < 100);
    assert.ok(new Set(between).size >= 5, `the bar moved through ${JSON.stringify(seen.values)}`);
    assert.deepEqual(seen.values, [...seen.values].sort((a, b) => a - b), 'the bar never goes back');
    assert.equal(seen.atReady, 100);
    assert.match(seen.texts.at(-1), /^Loading… (\d+\.\d) of \1 MB$/);
    assert.equal(await page.isVisible('#loading'), false);
  } finally {
    await context.close();
  }
});

test('a pack that cannot be fetched shows the player a message with Retry, which loads the game once it can', async () => {
  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    const pack = new URL(manifest.files[manifest.content.packs[0].file].url, BASE).href;
    await page.route(pack, (route) => route.abort('internetdisconnected'));
    await page.goto(PAGE);
    await page.waitForFunction(() => window.escapeGame !== undefined);
    const outcome = await page.evaluate(() => window.escapeGame.ready.then(() => 'ready', (err) => err.message));
    assert.match(outcome, new RegExp(`^${manifest.content.packs[0].file.replace(/\./g, '\\.')}: `));
    assert.equal(await page.textContent('#status'), 'The game could not load. Check your connection.');
    assert.equal(await page.textContent('#reason'), outcome);
    assert.equal(await page.isVisible('#retry'), true);

    await page.unroute(pack);
    await page.click('#retry');
    await gameReady(page);
    assert.equal(await page.isVisible('#loading'), false);
    assert.equal((await gameState(page)).resume, false);
  } finally {
    await context.close();
  }
});
