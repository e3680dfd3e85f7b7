// Progress carried between the desktop and the browser through the title's progress page: the
// first half of the shipped game played on the desktop (headless), its progress text pasted into
// the page, the page's own export carried back to the desktop, which plays the second half to
// the end. A damaged text changes nothing in the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  BASE, DESKTOP_CONTENT, DESKTOP_ESCAPE, click, gameReady, gameState, lastState, launch, newContext, openShippedGame,
  requireDesktopBuild, shippedScene, stateWhen,
} from './support.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const escape = DESKTOP_ESCAPE;
const content = DESKTOP_CONTENT;
const scene = shippedScene();
const SAVED = ['hit_arr', 'obj_eff_arr1', 'obj_arr', 'seen_arr', 'code_arr', 'door_arr', 'book_arr', 'inv_arr',
  'resume', 'Coins', 'progress_count', 'area_activated', 'book_activated'];
const saved = (state) => Object.fromEntries(SAVED.map((k) => [k, state[k]]));

function desktop(args, input) {
  return execFileSync(escape, args, { encoding: 'utf8', input, stdio: ['pipe', 'pipe', 'pipe'] });
}

function playOnDesktop(saveDir, script) {
  return desktop(['--headless', '--content', content, '--save-dir', saveDir, '--script', script]);
}


let browser;
let work;
before(async () => {
  requireDesktopBuild();
  browser = await launch();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-progress-'));
});
after(async () => {
  await browser?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

async function withShippedGame(play) {
  const context = await newContext(browser);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(BASE).origin });
  try {
    const page = await context.newPage();
    await openShippedGame(page);
    await play(page);
  } finally {
    await context.close();
  }
}

const pageClick = (page, scenePath) => click(page, page, scenePath, scene);
const setClipboard = (page, text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

test('a save moves from the desktop into the browser and back, and the desktop finishes the game', () => withShippedGame(async (page) => {
  const first = path.join(work, 'first');
  playOnDesktop(first, path.join(root, 'content', 'walkthrough', 'resume_a.txt'));
  const text = desktop(['save', 'export', path.join(first, 'Clockmaker.txt')]).trim();
  const half = lastState(playOnDesktop(first, writeScript('state.txt', 'state\n')));

  await pageClick(page, '/Title/Progress_Btn');
  // A damaged text is refused and the page's save stays the fresh one.
  const fresh = saved(await gameState(page));
  await setClipboard(page, text.slice(0, -4));
  await pageClick(page, '/Title/progress/import');
  await pageClick(page, '/Title/progress/confirm/yes');  // not shown: the press lands on the page
  assert.deepEqual(saved(await gameState(page)), fresh);

  await setClipboard(page, text);
  await pageClick(page, '/Title/progress/import');
  await pageClick(page, '/Title/progress/confirm/yes');
  const imported = await stateWhen(page, (s) => s.resume, 'the imported game');
  assert.deepEqual(saved(imported), saved(half));

  // It is the page's saved game now: a reload keeps it.
  await page.reload();
  await gameReady(page);
  assert.deepEqual(saved(await gameState(page)), saved(half));

  await setClipboard(page, '');
  await pageClick(page, '/Title/Progress_Btn');
  await pageClick(page, '/Title/progress/export');
  const back = await stateWhen(page, () => true, 'the export');
  let exported = '';
  for (let tries = 0; tries < 100 && !exported; tries++) exported = await clipboard(page);
  assert.match(exported, /^[A-Za-z0-9_-]+$/);
  assert.deepEqual(saved(back), saved(half));

  const second = path.join(work, 'second');
  desktop(['save', 'import', exported, '--save-dir', second, '--content', content]);
  const end = lastState(playOnDesktop(second, path.join(root, 'content', 'walkthrough', 'resume_b.txt')));
  assert.equal(end.resume, false, 'the game is finished');
  assert.equal(end.code_arr.length, 11, 'every puzzle solved');
}));

function writeScript(name, text) {
  const file = path.join(work, name);
  fs.writeFileSync(file, text);
  return file;
}
