// The game page on its own: played with real pointer input on the canvas, saved to IndexedDB,
// drawn, and opening addresses without running them as script.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { STORE_ADDRESS, STORE_ORIGIN } from './fixture.mjs';
import {
  BOARD_TOP, click, drag, drawnWhen, gameReady, gameState, launch, layoutColour, layoutPoint, newContext, openGame,
  roomShown, stateWhen,
} from './support.mjs';

const FILLERS = [0, 0, 0, 0, 0];
const BACKDROP = layoutColour('/Title/backdrop');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Runs `play` on the game page in a fresh profile, closed afterwards whatever happens.
async function withGame(play) {
  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    await openGame(page);
    await play({ context, page });
  } finally {
    await context.close();
  }
}

// Play, then the key in the room collected into the strip, with input open again.
async function collectKey(page) {
  await click(page, page, '/Title/Play_Page/Play');
  await roomShown(page, page);
  await click(page, page, '/Bg1/obj1');
  return stateWhen(page, (s) => s.inv_arr.includes(1) && s.mouse_enabled && s.i_box_move, 'the key in the strip');
}

// The newest slot rests at the column's origin, so the drag starts there.
async function openLock(page) {
  await drag(page, page, '/inventory/Boxes', '/Bg1/board1');
  const opened = await stateWhen(page, (s) => s.hit_arr.includes(1) && s.mouse_enabled, 'the lock hit');
  await drawnWhen(page, page, [{ what: 'the open board', at: BOARD_TOP, colour: layoutColour('/Bg1/board1/object') }]);
  return opened;
}

test('plays from the title into the room, collects the key and opens the lock with it', () => withGame(async ({ context, page }) => {
  const title = await gameState(page);
  assert.equal(title.resume, false);
  assert.deepEqual(title.inv_arr, FILLERS);

  const holding = await collectKey(page);
  assert.deepEqual(holding.obj_arr, [1]);
  assert.deepEqual(holding.inv_arr, [...FILLERS, 1]);
  assert.equal(holding.progress_count, 1);

  const opened = await openLock(page);
  assert.deepEqual(opened.inv_arr, FILLERS, 'the key is used up');
  assert.equal(opened.progress_count, 2);
  assert.deepEqual(context.blocked, []);
}));

test('a reload offers Resume and brings the saved game back; another profile starts afresh', () => withGame(async ({ page }) => {
  const resumeButton = { what: 'the Resume button', at: layoutPoint('/Title/Play_Page/Resume') };
  await collectKey(page);
  await page.reload();
  await gameReady(page);

  const restored = await gameState(page);
  assert.equal(restored.resume, true);
  assert.deepEqual(restored.obj_arr, [1]);
  assert.deepEqual(restored.inv_arr, [...FILLERS, 1]);
  assert.equal(restored.progress_count, 1);
  await drawnWhen(page, page, [{ ...resumeButton, colour: layoutColour('/Title/Play_Page/Resume') }]);

  // The key is still in the strip and opens the lock.
  await click(page, page, '/Title/Play_Page/Resume');
  await roomShown(page, page);
  const opened = await openLock(page);
  assert.deepEqual(opened.inv_arr, FILLERS);

  await withGame(async ({ page: other }) => {
    const fresh = await gameState(other);
    assert.equal(fresh.resume, false);
    assert.deepEqual(fresh.obj_arr, []);
    await drawnWhen(other, other, [{ ...resumeButton, colour: BACKDROP }]);
  });
}));

test('the title fills the game screen inside black bars, the Play button on it', () => withGame(async ({ page }) => {
  const play = layoutPoint('/Title/Play_Page/Play');
  const colour = layoutColour('/Title/Play_Page/Play');
  // The page is taller for its width than the game screen, so bars fill it above and below.
  await drawnWhen(page, page, [
    { what: 'top left', at: { x: -790, y: 350 }, colour: BACKDROP },
    { what: 'top right', at: { x: 790, y: 350 }, colour: BACKDROP },
    { what: 'bottom left', at: { x: -790, y: -350 }, colour: BACKDROP },
    { what: 'bottom right', at: { x: 790, y: -350 }, colour: BACKDROP },
    { what: 'centre', at: { x: 0, y: 0 }, colour: BACKDROP },
    { what: 'Play button', at: play, colour },
    { what: 'Play button, near its corner', at: { x: play.x + 140, y: play.y - 30 }, colour },
    { what: 'just left of the Play button', at: { x: play.x - 160, y: play.y }, colour: BACKDROP },
    { what: 'bar above', at: { x: 0, y: 400 }, colour: [0, 0, 0] },
    { what: 'bar below', at: { x: 0, y: -400 }, colour: [0, 0, 0] },
  ]);
}));

test('a store address full of quotes opens exactly that address and runs none of it', () => withGame(async ({ context, page }) => {
  await click(page, page, '/Title/Play_Page/Play');
  await roomShown(page, page);
  await context.route(`${STORE_ORIGIN}/**`, (route) =>
    route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>store</title>' }));
  const popup = context.waitForEvent('page');
  await click(page, page, '/inventory/Android_link');
  const tab = await popup;
  await tab.waitForLoadState();

  const expected = await page.evaluate((a) => new URL(a, document.baseURI).href, STORE_ADDRESS);
  assert.equal(tab.url(), expected);
  assert.equal(context.pages().length, 2, 'one tab opened');
  assert.equal(await page.evaluate(() => window.injected), undefined, 'the game page ran no part of the address');
  assert.deepEqual(context.blocked, []);
}));
