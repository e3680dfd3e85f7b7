// The shipped game in the browser, pressed with the mouse where its objects are drawn: the
// more-games tiles open their store pages (over the completion page too), the exit question takes input above the popups and
// its "yes" goes back to the title (a page cannot quit), the portal's back-to-game flash gives
// the room back, and the jump board takes no side-menu button for one of its pieces.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';
import {
  BASE, click, coloursAt, gameFrame, gameReady, gameState, launch, newContext, nextFrame, openShippedGame, pagePoint,
  pointOf, shippedScene, stateWhen,
} from './support.mjs';

const scene = shippedScene();
const press = (page, target, scenePath) => click(page, target, scenePath, scene);
const walkthrough = (file) => fs.readFileSync(new URL(`../../content/walkthrough/${file}`, import.meta.url), 'utf8');

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Every address the game hands to window.open is kept in window.openedAddresses, not opened.
function keepOpenedAddresses() {
  window.openedAddresses = [];
  window.open = (url) => {
    window.openedAddresses.push(String(url));
    return null;
  };
}

async function withPage(play) {
  const context = await newContext(browser);
  try {
    await context.addInitScript(keepOpenedAddresses);
    const page = await context.newPage();
    await play({ context, page });
  } finally {
    await context.close();
  }
}

// Whether the object at the scene path is active now, asked through the page's script player
// (an `expect` line steps no frame).
async function isActive(target, scenePath) {
  const { code } = await target.evaluate((line) => window.escapeGame.play(line), `expect ${scenePath} active`);
  return code === 0;
}

async function activeWhen(target, scenePath, wanted = true) {
  const deadline = Date.now() + 60_000;
  while ((await isActive(target, scenePath)) !== wanted) {
    if (Date.now() > deadline) throw new Error(`${scenePath} never became ${wanted ? 'active' : 'inactive'}`);
    await nextFrame(target);
  }
}

// Lets `seconds` of the game's own clock pass (buttons take one press a fifth of a second).
async function gameSeconds(target, seconds) {
  const from = await target.evaluate(() => window.escapeGame.time());
  while ((await target.evaluate(() => window.escapeGame.time())) < from + seconds) await nextFrame(target);
}

async function pressKey(target, page, key) {
  await page.keyboard.down(key);
  await nextFrame(target);
  await page.keyboard.up(key);
  await nextFrame(target);
}

// From the title into the first room, input open.
async function enterFirstRoom(page, target) {
  await press(page, target, '/Title/Play_Page/Play');
  await activeWhen(target, '/Title/inst');
  await gameSeconds(target, 0.3);
  await press(page, target, '/Title/inst/start');
  await activeWhen(target, '/Bg1');
  await gameSeconds(target, 1.0);
  await stateWhen(target, (s) => s.mouse_enabled, 'input open in the first room');
}

const opened = (target) => target.evaluate(() => window.openedAddresses);

async function openedWhen(target, address) {
  const deadline = Date.now() + 60_000;
  while (!(await opened(target)).includes(address)) {
    if (Date.now() > deadline) throw new Error(`${address} was never opened; opened ${await opened(target)}`);
    await nextFrame(target);
  }
}

const MOON = 'https://play.google.com/store/apps/details?id=com.example.escape.moon';
const HARBOUR = 'https://play.google.com/store/apps/details?id=com.example.escape.harbour';
const GARDEN = 'https://play.google.com/store/apps/details?id=com.example.escape.garden';

test('a more-games tile opens its game\'s store page', () => withPage(async ({ page }) => {
  await openShippedGame(page);
  await enterFirstRoom(page, page);
  // In the page the side menu's store button shows the more-games list.
  await press(page, page, '/Left_Menu/Android');
  await activeWhen(page, '/More_Games');
  await press(page, page, '/More_Games/tile1');
  await openedWhen(page, MOON);
  await gameSeconds(page, 0.3);
  await press(page, page, '/More_Games/tile4');
  await openedWhen(page, GARDEN);
  assert.deepEqual(await opened(page), [MOON, GARDEN]);
}));

test('a more-games tile over the completion page opens its game\'s store page', () => withPage(async ({ page }) => {
  await openShippedGame(page);
  // The whole game, played by the page's script player; the page's side menu opens a page for
  // more games, not the list the walkthrough opens and closes on its way.
  const game = walkthrough('play.txt').split('\n').filter((line) => !line.includes('More_Games')).join('\n');
  const played = await page.evaluate((text) => window.escapeGame.play(text), game);
  assert.equal(played.code, 0, played.output);
  await activeWhen(page, '/AndroidComplete');
  await activeWhen(page, '/More_Games');
  await gameSeconds(page, 0.3);
  await press(page, page, '/More_Games/tile2');
  await openedWhen(page, HARBOUR);
  assert.deepEqual(await opened(page), [HARBOUR]);
}));

test('Escape over a popup asks above it: "no" closes only the question, "yes" saves and goes to the title', () =>
  withPage(async ({ page }) => {
    await openShippedGame(page);
    await enterFirstRoom(page, page);
    // The page's rewarded video, asked for by the offer's "watch": counted, never shown.
    await page.evaluate(() => {
      window.rewardedAsked = 0;
      window.gd_RV_ad_fun = () => { window.rewardedAsked += 1; };
    });

    const popups = [['/Left_Menu/Purchase', '/RV_Popup', '/RV_Popup/close'], ['/Left_Menu/Android', '/More_Games']];
    for (const [button, popup, close] of popups) {
      await press(page, page, button);
      await activeWhen(page, popup);
      await pressKey(page, page, 'Escape');
      await activeWhen(page, '/Exit');
      await gameSeconds(page, 0.3);
      await press(page, page, '/Exit/no');
      await activeWhen(page, '/Exit', false);
      assert.equal(await isActive(page, popup), true, `${popup} stays open under the closed question`);
      await gameSeconds(page, 0.3);
      if (!close) continue;
      await press(page, page, close);
      await activeWhen(page, popup, false);
      await gameSeconds(page, 0.3);
    }
    // Over the more-games list still open: "no" above a tile opened nothing.
    assert.deepEqual(await opened(page), []);
    assert.equal(await page.evaluate(() => window.rewardedAsked), 0);

    await pressKey(page, page, 'Escape');
    await activeWhen(page, '/Exit');
    await gameSeconds(page, 0.3);
    await press(page, page, '/Exit/yes');
    await activeWhen(page, '/Title');
    await activeWhen(page, '/Title/Play_Page/Resume');
    assert.equal(await isActive(page, '/More_Games'), false);
    assert.equal((await gameState(page)).resume, true);

    // The game was saved: a reload offers Resume too, and Resume goes back into the house.
    await page.reload();
    await gameReady(page);
    assert.equal((await gameState(page)).resume, true);
    await activeWhen(page, '/Title/Play_Page/Resume');
    await press(page, page, '/Title/Play_Page/Resume');
    await activeWhen(page, '/Bg1');
  }));

// The colours at a row of points across the room, right of the side menu.
async function roomColours(page, game) {
  const points = [];
  for (const x of [-400, -100, 200, 500]) for (const y of [-200, 0, 200]) points.push({ x, y });
  return coloursAt(page, await Promise.all(points.map((at) => pagePoint(game, at))));
}
const black = (colour) => colour.every((v) => v < 8);

test('in the portal, Back to game flashes black and then shows the room, which takes presses', () => withPage(async ({ page }) => {
  await page.goto(new URL('portal.html?coins=0&ad_ms=0', BASE).href);
  const game = await gameFrame(page);
  await enterFirstRoom(page, game);

  await page.click('button[data-method="back_to_game"]');
  await activeWhen(game, '/black_mc');
  await activeWhen(game, '/black_mc', false);
  await nextFrame(game);
  const seen = await roomColours(page, game);
  assert.ok(seen.filter(black).length <= 2, `the room is drawn again: ${JSON.stringify(seen)}`);

  // A press on the room's first object collects it.
  await press(page, game, '/Bg1/obj1');
  await stateWhen(game, (s) => s.obj_arr.includes(1), 'the object collected');
}));

test('a jump piece selected, the side menu\'s book and video buttons stay buttons and the board still solves', () =>
  withPage(async ({ page }) => {
    await openShippedGame(page);
    // Up to the jump board's close-up, played by the page's script player.
    // In the page the side menu's more-games button opens a page, not the list the walkthrough
    // opens and closes on its way.
    const upTo = walkthrough('play.txt').split('\n').filter((line) => !line.includes('More_Games'));
    const last = upTo.indexOf('click /Bg4/zoom18');
    assert.ok(last > 0);
    const reached = await page.evaluate((text) => window.escapeGame.play(text), `${upTo.slice(0, last + 1).join('\n')}\nwait 0.5\n`);
    assert.equal(reached.code, 0, reached.output);

    const menu = async () => coloursAt(page, await Promise.all(
      ['/Left_Menu/Book', '/Left_Menu/Video_Btn', '/Left_Menu/Area_Show'].map((p) => pointOf(page, p, scene))));
    const before = await menu();
    await press(page, page, '/zoom_container/zoom18/b2');
    await gameSeconds(page, 0.3);
    await press(page, page, '/Left_Menu/Book');
    await gameSeconds(page, 0.3);
    await press(page, page, '/Left_Menu/Video_Btn');
    await gameSeconds(page, 0.5);
    assert.deepEqual(await menu(), before, 'the side menu\'s buttons stay where they are');

    const solved = await page.evaluate((text) => window.escapeGame.play(text), `${walkthrough('solve/zoom18.txt')}\nwait 2.0\nstate\n`);
    assert.equal(solved.code, 0, solved.output);
    const state = JSON.parse(solved.output.trim().split('\n').at(-1));
    assert.ok(state.code_arr.includes(18), `the jump board is solved: ${state.code_arr}`);
  }));
