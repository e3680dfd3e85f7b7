// What every browser test shares: Debian's chromium through playwright-core, a context that
// reaches nothing but this machine, and the game page driven through window.escapeGame.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { objectsAlong, webScene } from './fixture.mjs';

// Set by run.sh: the addresses of the served web build and of its copy that plays the test scene.
export const BASE = process.env.ESCAPE_WEB_URL;
const TEST_BASE = process.env.ESCAPE_WEB_TEST_URL;
if (!BASE || !TEST_BASE) throw new Error('ESCAPE_WEB_URL is not set: run the tests through tests/web/run.sh');

// The native build beside the web one, for tests that play part of a game on the desktop.
const ROOT = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const DESKTOP_ESCAPE = process.env.ESCAPE_BINARY ?? path.join(ROOT, 'build', 'app', 'escape');
export const DESKTOP_CONTENT = path.join(ROOT, 'build', 'content');
export function requireDesktopBuild() {
  if (!fs.existsSync(DESKTOP_ESCAPE)) {
    throw new Error(`${DESKTOP_ESCAPE} is missing: build the native game first (or set ESCAPE_BINARY)`);
  }
}
// The last `state` line of a headless run's output.
export const lastState = (out) => JSON.parse(out.trim().split('\n').filter((l) => l.includes('"progress_count"')).at(-1));

const LAUNCH_ARGS = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // No name but this machine resolves, also in contexts that route nothing (see newContext).
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
];

// Generous: a loaded machine may compile the wasm slowly; nothing here waits on a fixed delay.
const TIMEOUT_MS = 60_000;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('no chromium on PATH (or set CHROMIUM)');
}

export function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: LAUNCH_ARGS, timeout: TIMEOUT_MS });
}

const onThisMachine = (url) => {
  const { protocol, hostname } = new URL(url);
  return protocol === 'data:' || protocol === 'blob:' || hostname === '127.0.0.1';
};

// A fresh profile (its own IndexedDB and storage) whose pages reach only 127.0.0.1; every
// refused request is kept in `blocked` so a test can show what the page tried. Routing requests
// turns the browser's HTTP cache off, so `{ cached: true }` routes nothing and leaves keeping
// the page on this machine to the launch's resolver rules. `options` go to browser.newContext.
export async function newContext(browser, { cached = false, ...options } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  context.setDefaultTimeout(TIMEOUT_MS);
  context.blocked = [];
  if (cached) return context;
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (onThisMachine(url)) return route.continue();
    context.blocked.push(url);
    return route.abort('blockedbyclient');
  });
  return context;
}

const gameUrl = () => new URL('index.html', TEST_BASE).href;

export function portalUrl(query) {
  const url = new URL('portal.html', TEST_BASE);
  url.search = new URLSearchParams(query).toString();
  return url.href;
}

// `target` is the game's page or, inside the portal, the game's frame.
export async function gameReady(target) {
  await target.waitForFunction(() => window.escapeGame !== undefined, null, { timeout: TIMEOUT_MS });
  await target.evaluate(() => window.escapeGame.ready);
}

export async function openGame(page) {
  await page.goto(gameUrl());
  await gameReady(page);
}

export async function gameState(target) {
  return JSON.parse(await target.evaluate(() => window.escapeGame.state()));
}

// Two animation frames: the game has run at least one frame of its own since.
export async function nextFrame(target) {
  await target.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));
}

// Waits until the state satisfies `holds` (the game moves on by its own frames and tweens);
// returns that state.
export async function stateWhen(target, holds, what) {
  const deadline = Date.now() + TIMEOUT_MS;
  for (;;) {
    const state = await gameState(target);
    if (holds(state)) return state;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(state)}`);
    await nextFrame(target);
  }
}

const GAME_WIDTH = 1600;
const GAME_HEIGHT = 720;
const layout = webScene();

// Where an object sits in the scene's layout: game pixels from the screen's centre, y up, as
// the scene's positions are (the root's own scale maps them onto the screen). Objects are
// taken where the scene file puts them, so this finds objects at rest. `scene` is the test
// scene unless a test plays another (shippedScene).
export function layoutPoint(scenePath, scene = layout) {
  let x = 0;
  let y = 0;
  let sx = 1;
  let sy = 1;
  for (const node of objectsAlong(scene, scenePath)) {
    const [px = 0, py = 0] = node.transform?.position ?? [];
    x += sx * px;
    y += sy * py;
    const [kx = 1, ky = 1] = node.transform?.scale ?? [];
    sx *= kx;
    sy *= ky;
  }
  return { x, y };
}

// The page point of a layout point: the game's screen is scaled uniformly into the canvas and
// centred there; a game inside a frame adds the frame's place in the page.
export async function pagePoint(target, at) {
  return target.evaluate(({ x, y, w, h }) => {
    const r = document.querySelector('canvas').getBoundingClientRect();
    const scale = Math.min(r.width / w, r.height / h);
    let px = r.left + (r.width - w * scale) / 2 + (x + w / 2) * scale;
    let py = r.top + (r.height - h * scale) / 2 + (h / 2 - y) * scale;
    const frame = window.frameElement;
    if (frame) {
      const f = frame.getBoundingClientRect();
      px += f.left + frame.clientLeft;
      py += f.top + frame.clientTop;
    }
    return { x: px, y: py };
  }, { ...at, w: GAME_WIDTH, h: GAME_HEIGHT });
}

export const pointOf = (target, scenePath, scene) => pagePoint(target, layoutPoint(scenePath, scene));

// The shipped game's scene, for tests that play the shipped game at BASE: its includes (rooms,
// views, puzzles) put in place as the loader builds them, the include's own keys (name, active,
// transform, ...) over those of the included file's root.
export function shippedScene() {
  const read = (file) => JSON.parse(fs.readFileSync(new URL(`../../content/${file}`, import.meta.url), 'utf8'));
  const resolve = (node) => {
    const { include, ...own } = node;
    const whole = include ? { ...read(include), ...own } : node;
    return whole.children ? { ...whole, children: whole.children.map(resolve) } : whole;
  };
  return resolve(read('scene.json'));
}

export async function openShippedGame(page) {
  await page.goto(new URL('index.html', BASE).href);
  await gameReady(page);
}

// The plain colour [r, g, b] the scene gives an object's picture.
export function layoutColour(scenePath) {
  const hex = objectsAlong(layout, scenePath).at(-1).components.find((c) => c.type === 'UiImage').color;
  return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

// The colours [r, g, b] at page points of a screenshot, decoded by the browser itself.
export async function coloursAt(page, points) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, points }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    return points.map(({ x, y }) => [...g.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data.slice(0, 3)]);
  }, { png, points });
}

// Within a step or three of each channel: a tint may round differently from the scene's value.
const near = (seen, colour) => colour.every((v, k) => Math.abs(v - seen[k]) <= 3);

// Waits until the game shows the colours at layout points: cases [{ what, at, colour }].
export async function drawnWhen(page, target, cases) {
  const deadline = Date.now() + TIMEOUT_MS;
  const points = await Promise.all(cases.map((c) => pagePoint(target, c.at)));
  for (;;) {
    const seen = await coloursAt(page, points);
    const wrong = cases.flatMap((c, i) => (near(seen[i], c.colour) ? [] : [`${c.what}: rgb(${seen[i]}), not rgb(${c.colour})`]));
    if (wrong.length === 0) return;
    if (Date.now() > deadline) throw new Error(`not drawn as expected: ${wrong.join('; ')}`);
    await nextFrame(target);
  }
}

// A press and a release in frames of their own, as a hand makes them; the game reads its input
// once a frame.
export async function click(page, target, scenePath, scene) {
  const at = await pointOf(target, scenePath, scene);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await nextFrame(target);
  await page.mouse.up();
  await nextFrame(target);
}

export async function drag(page, target, fromPath, toPath) {
  const from = await pointOf(target, fromPath);
  const to = await pointOf(target, toPath);
  const steps = 12;
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await nextFrame(target);
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await nextFrame(target);
  }
  await page.mouse.up();
  await nextFrame(target);
}

// The game's frame inside the portal page.
export async function gameFrame(page) {
  const element = await page.waitForSelector('#game');
  const frame = await element.contentFrame();
  await gameReady(frame);
  return frame;
}

// The top of the lock's board in the test room, clear of the zoom spot drawn over its middle.
export const BOARD_TOP = { x: 250, y: 80 };

// Waits until the test room is drawn (its board closed), the title gone.
export async function roomShown(page, target) {
  await drawnWhen(page, target, [{ what: 'the closed board', at: BOARD_TOP, colour: layoutColour('/Bg1/board1/panel') }]);
}
