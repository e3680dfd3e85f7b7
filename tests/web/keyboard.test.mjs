// The shipped game played by keys inside the sample portal's frame: once the game has focus,
// Tab, the arrow keys and Enter reach it with no click on the game first; they move its focus
// ring (read here from the game's live region, which says each object's label) and press what
// the ring is on, from the title into the first room and to the first object taken.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { BASE, gameFrame, launch, newContext, stateWhen } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Presses `key` on the portal's page and gives back what the game's live region says next (the
// same words when the ring went to an object of the same name).
async function said(page, game, key) {
  const live = game.locator('#announce');
  const before = await live.textContent();
  await page.keyboard.press(key);
  await game.waitForFunction((was) => document.getElementById('announce').textContent !== was, before, { timeout: 2000 })
    .catch(() => {});
  return live.textContent();
}

// Tab until the ring is on `label`.
async function tabTo(page, game, label) {
  for (let i = 0, now = ''; now !== label; i++) {
    assert.ok(i < 20, `Tab never reached ${label} (last: ${now})`);
    now = await said(page, game, 'Tab');
  }
}

test('in the portal frame Tab, the arrows and Enter move the ring and press, from the title to the first room', async () => {
  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    await page.goto(new URL('portal.html?coins=0&ad_ms=0', BASE).href);
    const game = await gameFrame(page);
    await stateWhen(game, (s) => s.mouse_enabled, 'the title taking input');

    const first = await said(page, game, 'Tab');
    const right = await said(page, game, 'ArrowRight');
    assert.notEqual(right, first, 'the arrow moved the ring');
    await tabTo(page, game, 'Play');
    await page.keyboard.press('Enter');
    await tabTo(page, game, 'Start');
    await page.keyboard.press('Enter');
    await stateWhen(game, (s) => s.current_bg === 1 && s.mouse_enabled, 'the workshop, entered by keys');

    await tabTo(page, game, 'Screwdriver');
    await page.keyboard.press('Enter');
    await stateWhen(game, (s) => s.inv_arr.includes(1), 'the screwdriver taken by Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'game', 'the keys stayed in the frame');
  } finally {
    await context.close();
  }
});
