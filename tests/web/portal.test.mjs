// The sample portal around the package build: the coin wallet it shares with the game, the
// messages it hears, its calls into the game and its simulated rewarded videos.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  click, drawnWhen, gameFrame, gameState, launch, layoutColour, layoutPoint, newContext, portalUrl, roomShown, stateWhen,
} from './support.mjs';

const WALLET = 35;
const REWARD = 10;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Runs `play` on the portal page in a fresh profile, once the game holds the wallet's balance.
// `query` may set the length of the simulated ads.
async function withPortal(play, query = {}) {
  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    await page.goto(portalUrl({ coins: WALLET, ...query }));
    const game = await gameFrame(page);
    await stateWhen(game, (s) => s.Coins === WALLET, 'the wallet balance in the game');
    await play({ context, page, game });
  } finally {
    await context.close();
  }
}

// Host messages the portal heard, as [type, name, value].
const messages = (page) =>
  page.evaluate(() => window.portal.log.filter((e) => e.host === 'send_message_fun').map((e) => e.args));

const named = (sent, name) => sent.filter(([, n]) => n === name);

async function messageArrives(page, name, value) {
  await page.waitForFunction(([n, v]) => window.portal.log.some(
    (e) => e.host === 'send_message_fun' && e.args[1] === n && e.args[2] === v), [name, value]);
}

// Waits for the n-th interstitial of the run and closes it (in a run whose ads do not end on
// their own).
async function closeInterstitial(page, n) {
  await page.waitForFunction((k) => window.portal.log.filter((e) => e.host === 'gd_ad_fun').length >= k, n);
  await page.click('#ad-close');
  assert.equal(await page.isVisible('#ad'), false);
}

const ADS_UNTIL_CLOSED = { ad_ms: 3_600_000 };

test('the wallet goes to the game once and follows every balance and progress change', () => withPortal(async ({ context, page, game }) => {
  const answered = await page.evaluate(() => window.portal.log.filter((e) => e.method === 'android_coin_update'));
  assert.deepEqual(answered.map((e) => [e.arg, e.ok]), [[WALLET, true]]);

  await closeInterstitial(page, 1);
  await click(page, game, '/Title/Play_Page/Play');
  await closeInterstitial(page, 2);
  await roomShown(page, game);
  const syncs = () => page.evaluate(() => window.portal.log.filter((e) => e.host === 'SyncFiles').length);
  const syncedBefore = await syncs();
  await click(page, game, '/Bg1/obj1');
  // The side menu takes input again once the key has flown into the strip.
  await stateWhen(game, (s) => s.progress_count === 1 && s.mouse_enabled, 'the key collected');
  assert.ok(await syncs() > syncedBefore, 'the save after the collection asked the portal to sync its files');
  await messageArrives(page, 'game_progress', '0.1');
  assert.equal(await page.textContent('#progress'), '10');

  // An unlock the player pays for: the game reports the new balance.
  const price = 15;
  assert.equal(await game.evaluate(() => window.escapeGame.call('/', 'left_menu_fun', '/Left_Menu/Video_Btn')), true);
  await messageArrives(page, 'pass_coins', String(WALLET - price));
  assert.equal(await page.evaluate(() => window.portal.wallet), WALLET - price);
  assert.equal(await page.textContent('#wallet'), String(WALLET - price));

  const sent = await messages(page);
  assert.deepEqual(named(sent, 'get_coins'), [['Room_Quest_1', 'get_coins', 'coin']]);
  // The balance the portal set is not echoed back; only the purchase is reported.
  assert.deepEqual(named(sent, 'pass_coins'), [['Room_Quest_1', 'pass_coins', String(WALLET - price)]]);
  assert.deepEqual(sent.filter(([type]) => type !== 'Room_Quest_1'), []);
  assert.deepEqual(context.blocked, []);
}, ADS_UNTIL_CLOSED));

test('the portal buttons set the sound mode and the effects switch by name', () => withPortal(async ({ page, game }) => {
  const cases = [
    { button: 'Silent', music: 3, vfx: false },
    { button: 'Effects', music: 2, vfx: true },
    { button: 'All', music: 1, vfx: true },
    { button: 'Off', music: 1, vfx: false },
    { button: 'On', music: 1, vfx: true },
  ];
  for (const c of cases) {
    await page.getByRole('button', { name: c.button, exact: true }).click();
    await stateWhen(game, (s) => s.main_music_val === c.music && s.vfx_sound === c.vfx, `${c.button}: mode ${c.music}`);
  }
  // Only the sound mode is reported back, once per change.
  const reported = named(await messages(page), 'music').map(([, , v]) => v);
  assert.deepEqual(reported, ['3', '2', '1']);
}));

test('a rewarded video pays exactly once, whoever pays for it', async () => {
  const cases = [
    // The game credits its own video before asking the page to show it.
    { what: 'the game offers it', method: 'RV_ad_calling', arg: undefined, asked: { host: 'gd_RV_ad_fun' } },
    // Inside the portal the get-coins button leaves it to the portal.
    {
      what: 'the player asks the portal',
      method: 'left_menu_fun',
      arg: '/Left_Menu/Purchase',
      asked: { host: 'send_message_fun', name: 'Purchase' },
    },
  ];
  for (const c of cases) {
    await withPortal(async ({ page, game }) => {
      const called = await game.evaluate(([m, a]) => window.escapeGame.call('/', m, a), [c.method, c.arg]);
      assert.equal(called, true, c.what);
      // The portal's answer reaches the game in the same task as the video's end.
      await page.waitForFunction(() => window.portal.log.some((e) => e.text === 'Rewarded video watched'));
      assert.equal((await gameState(game)).Coins, WALLET + REWARD, c.what);
      assert.equal(await page.evaluate(() => window.portal.wallet), WALLET + REWARD, c.what);
      const asked = await page.evaluate(({ host, name }) => window.portal.log.filter(
        (e) => e.host === host && (name === undefined || e.args[1] === name)).length, c.asked);
      assert.equal(asked, 1, `${c.what}: asked through ${JSON.stringify(c.asked)}`);
    });
  }
});

test('Escape reaches the game with no click: after its start, after the ad closes, after a portal button', async () => {
  const exitShown = { what: 'the exit popup', at: layoutPoint('/Exit'), colour: layoutColour('/Exit') };
  const titleShown = { ...exitShown, what: 'the title, no popup', colour: layoutColour('/Title/backdrop') };
  const cases = [
    // The start's ad covers the game; the key goes in under it, and shows once the ad is gone.
    { what: 'after the start', before: async () => {}, after: (page) => closeInterstitial(page, 1) },
    { what: 'after the ad closes', before: (page) => closeInterstitial(page, 1), after: async () => {} },
    {
      what: 'after a portal button',
      before: async (page) => {
        await closeInterstitial(page, 1);
        await page.getByRole('button', { name: 'All', exact: true }).click();
      },
      after: async () => {},
    },
  ];
  for (const c of cases) {
    await withPortal(async ({ page, game }) => {
      await c.before(page);
      if (!(await page.isVisible('#ad'))) await drawnWhen(page, game, [titleShown]);
      await page.keyboard.press('Escape');
      await c.after(page);
      await drawnWhen(page, game, [exitShown]);
    }, ADS_UNTIL_CLOSED);
  }
});
