// The shipped game streams its content: the title takes input once the first pack is in, and a
// room whose pack has not arrived shows nothing for its pictures until the pack lands.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  BASE, click, coloursAt, gameState, launch, newContext, nextFrame, openShippedGame, shippedScene, stateWhen,
} from './support.mjs';

let browser;
let manifest;
before(async () => {
  browser = await launch();
  manifest = await (await fetch(new URL('manifest.json', BASE))).json();
});
after(async () => browser?.close());

// The colour [r, g, b] at the middle of the game's screen (a room's backdrop), from a screenshot.
async function middleColour(page) {
  const at = await page.evaluate(() => {
    const r = document.querySelector('canvas').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  return (await coloursAt(page, [at]))[0];
}

test('the title takes input before the last pack arrives; a room entered early shows its art once its pack lands', async () => {
  const packs = manifest.content.packs;
  assert.ok(packs.length >= 3, `the content comes in packs: ${packs.map((p) => p.file)}`);
  const room2 = packs.findIndex((p) => p.parts.some(([path]) => path === 'art/rooms/room2.png'));
  assert.ok(room2 > 0, 'the second room is not in the first pack');

  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    // The game's error lines (a font or a file missing at the start would be one).
    const errors = [];
    page.on('console', (message) => { if (message.text().startsWith('[error]')) errors.push(message.text()); });
    // Every pack from the second room's on is held back until the test lets it through.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const landed = [];
    for (const pack of packs.slice(room2)) {
      const url = new URL(manifest.files[pack.file].url, BASE).href;
      await page.route(url, async (route) => {
        await held;
        await route.continue();
        landed.push(pack.file);
      });
    }
    await openShippedGame(page);
    assert.deepEqual(landed, [], 'ready with packs still to come');

    const scene = shippedScene();
    await click(page, page, '/Title/Play_Page/Play', scene);
    await page.waitForTimeout(1500);  // the instructions page slides in
    await click(page, page, '/Title/inst/start', scene);
    await stateWhen(page, (s) => s.right_bg_num === 2 && s.mouse_enabled, 'the first room');
    await click(page, page, '/inventory/right_arw', scene);
    await stateWhen(page, (s) => s.current_bg === 2 && s.mouse_enabled, 'the second room entered');
    for (let i = 0; i < 10; i++) await nextFrame(page);
    assert.deepEqual(await middleColour(page), [0, 0, 0], 'the room without its art yet');
    assert.deepEqual(landed, []);
    assert.deepEqual(errors, [], 'nothing the title and the first room show is missing');

    release();
    const deadline = Date.now() + 60_000;
    let seen;
    while ((seen = await middleColour(page)).every((v) => v === 0)) {
      assert.ok(Date.now() < deadline, 'the room\'s art never appeared');
      await nextFrame(page);
    }
    assert.ok(landed.includes(packs[room2].file));
    assert.equal((await gameState(page)).current_bg, 2);
  } finally {
    await context.close();
  }
});
