// The shipped game finished in the page with the keyboard alone, and with presses alone: the
// solving walkthrough (less the side menu's more-games visit, which opens a page here) is turned
// into focus moves and presses by the desktop build for the page's platform, or has each drag
// made two presses (the item, then its target), then played in the page; each ends where the
// pointer walkthrough ends.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  DESKTOP_CONTENT as content, DESKTOP_ESCAPE as escape, gameState, lastState, launch, newContext, openShippedGame,
  requireDesktopBuild,
} from './support.mjs';

const SAVED = ['hit_arr', 'obj_eff_arr1', 'obj_arr', 'seen_arr', 'code_arr', 'door_arr', 'book_arr', 'inv_arr',
  'Coins', 'progress_count'];
const saved = (state) => Object.fromEntries(SAVED.map((k) => [k, state[k]]));

let browser;
let work;
before(async () => {
  requireDesktopBuild();
  browser = await launch();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-keys-'));
});
after(async () => {
  await browser?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

const pointerScript = () => fs.readFileSync(path.join(content, 'walkthrough', 'play.txt'), 'utf8')
  .split('\n').filter((line) => !line.includes('More_Games')).join('\n');
const commandsOf = (script) => new Set(script.split('\n').filter((l) => l.trim() !== '' && !l.startsWith('#'))
  .map((l) => l.split(' ')[0]));

// Plays `script` in a fresh page and checks it ends as the pointer walkthrough did on the desktop.
async function playsToTheEnd(script, byPointer) {
  const context = await newContext(browser);
  try {
    const page = await context.newPage();
    await openShippedGame(page);
    const played = await page.evaluate((text) => window.escapeGame.play(text), script);
    assert.equal(played.code, 0, played.output);
    const end = await gameState(page);
    assert.deepEqual(saved(end), saved(lastState(byPointer)));
    assert.equal(end.code_arr.length, 11, 'every puzzle solved');
  } finally {
    await context.close();
  }
}

test('the whole game plays to its end in the page by focus moves and presses alone', async () => {
  const pointer = path.join(work, 'play.txt');
  const keys = path.join(work, 'keys.txt');
  fs.writeFileSync(pointer, pointerScript());
  const byPointer = execFileSync(escape, ['--headless', '--strict', '--platform', 'web', '--content', content,
    '--save-dir', path.join(work, 'save'), '--script', pointer, '--keys-script', keys], { encoding: 'utf8' });
  const script = fs.readFileSync(keys, 'utf8');
  assert.deepEqual([...commandsOf(script)].sort(), ['expect', 'key', 'state', 'wait']);
  await playsToTheEnd(script, byPointer);
});

test('the whole game plays to its end in the page with no drag, each item pressed and then its target', async () => {
  const pointer = path.join(work, 'play_pressed.txt');
  fs.writeFileSync(pointer, pointerScript());
  const byPointer = execFileSync(escape, ['--headless', '--strict', '--platform', 'web', '--content', content,
    '--save-dir', path.join(work, 'save_pressed'), '--script', pointer], { encoding: 'utf8' });
  const script = pointerScript().split('\n')
    .map((line) => line.replace(/^drag (\S+) (\S+)\s*$/, 'click $1\nclick $2')).join('\n');
  assert.ok(!commandsOf(script).has('drag'));
  assert.ok(script !== pointerScript(), 'the walkthrough had drags to replace');
  await playsToTheEnd(script, byPointer);
});
