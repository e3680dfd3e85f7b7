// The page around the game: its title and accessible names, a hidden tab silent and still, the
// overlay for a phone held upright, and the canvas's backing resolution on dense screens.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  click, launch, newContext, nextFrame, openGame, roomShown,
} from './support.mjs';

const GAME_TITLE = "The Clockmaker's House";

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// `options` go to the context.
async function withGame(play, options) {
  const context = await newContext(browser, options);
  try {
    // Every AudioContext the page makes, to read its state.
    await context.addInitScript(() => {
      const Real = window.AudioContext;
      window.audioContexts = [];
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          window.audioContexts.push(this);
        }
      };
    });
    const page = await context.newPage();
    await openGame(page);
    await play({ context, page });
  } finally {
    await context.close();
  }
}

const gameTime = (page) => page.evaluate(() => window.escapeGame.time());

// The game's clock over a few frames of the page's own: does it move?
async function clockRuns(page) {
  const from = await gameTime(page);
  for (let i = 0; i < 6; i++) await nextFrame(page);
  return (await gameTime(page)) > from;
}

const audioState = (page) => page.evaluate(() => window.audioContexts.map((c) => c.state).join());

async function audioBecomes(page, state) {
  await page.waitForFunction((s) => window.audioContexts.length > 0 && window.audioContexts.every((c) => c.state === s), state);
}

// As the browser does for a tab in the background (or in front again).
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('the page is titled by the game, its canvas named for assistive technology, and zoom is allowed', () => withGame(async ({ page }) => {
  assert.equal(await page.title(), GAME_TITLE);
  const canvas = page.getByRole('application', { name: GAME_TITLE });
  assert.equal(await canvas.count(), 1);
  assert.match(await canvas.textContent(), /\S/, 'a fallback text for browsers without canvas');
  assert.equal(await page.getAttribute('#status', 'aria-live'), 'polite');
  const viewport = await page.getAttribute('meta[name=viewport]', 'content');
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
}));

test('a hidden page is silent and its game stands still; shown again, both go on unless the host paused the sound', async () => {
  const cases = [
    { what: 'sound on', hostPause: false, shown: 'running' },
    { what: 'the host paused the sound', hostPause: true, shown: 'suspended' },
  ];
  for (const c of cases) {
    await withGame(async ({ page }) => {
      // The music starts with Play, which is also what browsers wait for before any sound.
      await click(page, page, '/Title/Play_Page/Play');
      await roomShown(page, page);
      await audioBecomes(page, 'running');
      if (c.hostPause) {
        assert.equal(await page.evaluate(() => window.escapeGame.call('/', 'game_pause_status', 0)), true);
        await audioBecomes(page, 'suspended');
      }
      assert.equal(await clockRuns(page), true, `${c.what}: the clock runs at first`);

      await setHidden(page, true);
      await audioBecomes(page, 'suspended');
      assert.equal(await clockRuns(page), false, `${c.what}: the clock stands still while hidden`);

      await setHidden(page, false);
      await audioBecomes(page, c.shown);
      assert.equal(await clockRuns(page), true, `${c.what}: the clock runs again`);
      assert.equal(await audioState(page), c.shown, c.what);
    });
  }
});

test('a phone held upright shows the turn overlay over a paused game; held sideways, it plays', async () => {
  const cases = [
    { what: 'upright', viewport: { width: 390, height: 844 }, overlay: true },
    { what: 'sideways', viewport: { width: 844, height: 390 }, overlay: false },
  ];
  for (const c of cases) {
    await withGame(async ({ page }) => {
      assert.equal(await page.isVisible('#upright'), c.overlay, c.what);
      if (c.overlay) assert.match(await page.textContent('#upright'), /Turn your phone/);
      assert.equal(await clockRuns(page), !c.overlay, `${c.what}: the game's clock`);
    }, { viewport: c.viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
  }
});

test('the canvas has at most twice its CSS size in pixels behind it', async () => {
  const cases = [
    { scale: 3, backing: 2 },
    { scale: 2, backing: 2 },
    { scale: 1.5, backing: 1.5 },
  ];
  for (const c of cases) {
    await withGame(async ({ page }) => {
      await nextFrame(page);
      const size = await page.evaluate(() => {
        const canvas = document.querySelector('canvas');
        return { width: canvas.width, height: canvas.height, cssWidth: canvas.clientWidth, cssHeight: canvas.clientHeight };
      });
      assert.deepEqual(size, {
        width: Math.round(1280 * c.backing), height: Math.round(720 * c.backing), cssWidth: 1280, cssHeight: 720,
      }, `device scale ${c.scale}`);
    }, { deviceScaleFactor: c.scale });
  }
});

test('a page brought back from the history cache goes on', () => withGame(async ({ page }) => {
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
  assert.equal(await clockRuns(page), false, 'stands still once hidden');
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
  assert.equal(await clockRuns(page), true, 'goes on when shown');
}));

// What the measurements play the whole game with: a headless script's lines on the page's game,
// frame by frame, with the exit code and output of a headless run.
test('a headless script plays on the page: waits move the game clock, expect lines pass and fail, bad scripts are refused', () => withGame(async ({ page }) => {
  await page.evaluate(() => window.escapeGame.landed());
  const cases = [
    { script: 'wait 2\nexpect /Title active\nstate', code: 0, output: /^\{.*"current_bg"/m, seconds: 2 },
    { script: 'wait 0.5\nexpect /Title inactive\nwait 30', code: 1, output: /^script:2: .*\/Title/, seconds: 0.5 },
    { script: 'click /Title/No_Such_Button', code: 1, output: /No_Such_Button/, seconds: 0 },
    { script: `wait ${'1'.repeat(5000)}`, code: 2, output: /over the limit of 4096/, seconds: 0 },
  ];
  for (const c of cases) {
    const t0 = await page.evaluate(() => window.escapeGame.time());
    const played = await page.evaluate((text) => window.escapeGame.play(text), c.script);
    const t1 = await page.evaluate(() => window.escapeGame.time());
    assert.equal(played.code, c.code, `${c.script.slice(0, 40)}: ${played.output}`);
    assert.match(played.output, c.output);
    // The page's own frames run on between the calls: at least the script's waits, and never
    // the wait after a failed line.
    assert.ok(t1 - t0 >= c.seconds - 0.02 && t1 - t0 < c.seconds + 10, `${c.script.slice(0, 40)}: ${t1 - t0} s`);
  }
  assert.ok(await page.evaluate(() => window.escapeGame.memory()) >= 16 * 1048576);
}));
