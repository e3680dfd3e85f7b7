// The page's list of the screen's objects, as a screen reader meets it: buttons named by the
// objects' labels, kept in step with the screen, each pressing its object in the shipped game.
// The game is walked in from the title and around the workshop through the list alone (a
// button focused and Enter pressed, as a screen reader's player does).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { gameState, launch, newContext, openShippedGame, stateWhen } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The list's button names, once `holds` is true of them.
async function namesWhen(page, holds, what) {
  const list = page.getByRole('region', { name: 'On this screen' });
  const deadline = Date.now() + 20000;
  for (;;) {
    const names = await list.getByRole('button').allTextContents();
    if (holds(names)) return names;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; the list holds ${JSON.stringify(names)}`);
    await page.waitForTimeout(50);
  }
}

async function pressInList(page, name) {
  await namesWhen(page, (names) => names.includes(name), name);
  const button = page.getByRole('region', { name: 'On this screen' }).getByRole('button', { name, exact: true });
  await button.focus();
  await page.keyboard.press('Enter');
}

const inStrip = (state, item) => state.inv_arr.includes(item);

test('a room is explored and pressed through the list of its objects', async () => {
  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    await openShippedGame(page);
    // Not drawn: the list takes no room on the page.
    const box = await page.locator('#screen-objects').boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, JSON.stringify(box));

    await pressInList(page, 'Play');
    await pressInList(page, 'Start');
    await stateWhen(page, (s) => s.current_bg === 1 && s.mouse_enabled, 'the workshop');
    const room = await namesWhen(page, (names) => names.includes('Blackboard'), 'the workshop listed');
    for (const name of ['Screwdriver', 'Go right', 'Hint', 'Cupboard'])
      assert.ok(room.includes(name), `${name} in ${JSON.stringify(room)}`);
    assert.ok(!room.includes('Play'), 'the title has gone from the list');
    assert.ok(room.every((name) => name.trim() !== ''), JSON.stringify(room));

    await pressInList(page, 'Screwdriver');
    await stateWhen(page, (s) => inStrip(s, 1), 'the screwdriver in the strip');
    // The list follows the screen: the taken screwdriver leaves it, and the player stays on
    // the list.
    await namesWhen(page, (names) => !names.includes('Screwdriver'), 'the screwdriver gone from the list');
    assert.equal(await page.evaluate(() => document.getElementById('objects').contains(document.activeElement)), true);

    await stateWhen(page, (s) => s.mouse_enabled, 'input back');
    await pressInList(page, 'Blackboard');
    await stateWhen(page, (s) => s.zoom && s.current_zoom === 1, 'the blackboard close-up');
    const view = await namesWhen(page, (names) => names.includes('Close'), 'the close-up listed');
    assert.ok(!view.includes('Go right'), `the room behind the close-up is not listed: ${JSON.stringify(view)}`);
    await pressInList(page, 'Close');
    await stateWhen(page, (s) => !s.zoom, 'the close-up closed');

    await stateWhen(page, (s) => s.mouse_enabled, 'input back');
    await pressInList(page, 'Go right');
    const library = await stateWhen(page, (s) => s.current_bg === 2, 'the library');
    assert.equal(library.zoom, false);
    assert.ok(inStrip(await gameState(page), 1));
  } finally {
    await context.close();
  }
});

// Keyboard focus read out: each object Tab moves to is written to the page's aria-live region
// by its label, the name the list gives it too.
test('where Tab moves the focus, the live region says what it is', async () => {
  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    await openShippedGame(page);
    const live = page.locator('#announce');
    assert.equal(await live.getAttribute('aria-live'), 'polite');
    const title = await namesWhen(page, (names) => names.includes('Play'), 'the title listed');
    const said = [];
    for (let i = 0; i < 3; i++) {
      const before = await live.textContent();
      await page.keyboard.press('Tab');
      await page.waitForFunction((was) => document.getElementById('announce').textContent !== was, before);
      said.push(await live.textContent());
    }
    for (const label of said) assert.ok(title.includes(label), `${label} is one of ${JSON.stringify(title)}`);
    assert.equal(new Set(said).size, Math.min(3, title.length), JSON.stringify(said));
  } finally {
    await context.close();
  }
});
