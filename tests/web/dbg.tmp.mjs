import { click, launch, newContext, openShippedGame, shippedScene, stateWhen, nextFrame } from './support.mjs';
const browser = await launch();
const context = await newContext(browser);
await context.addInitScript(() => {
  const Real = window.AudioContext;
  window.audioContexts = [];
  window.AudioContext = class extends Real { constructor(...a) { super(...a); window.audioContexts.push(this); } };
});
const page = await context.newPage();
page.on('console', (m) => console.log('console', m.text()));
await openShippedGame(page);
const scene = await shippedScene();
await click(page, page, '/Title/Play_Page/Play', scene);
for (let i = 0; i < 60; i++) await nextFrame(page);
console.log(await page.evaluate(() => window.audioContexts.map((c) => c.state)), JSON.parse(await page.evaluate(() => window.escapeGame.state())).main_music_val);
await page.screenshot({ path: '/tmp/h17_shots/dbg.png' });
await browser.close();
