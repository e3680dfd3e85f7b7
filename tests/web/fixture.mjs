// The scene the browser tests play: the headless play fixture (title, a room with a key to
// collect and a lock to drag it onto, a zoom view) with what only the page needs on top: a
// title backdrop, buttons and the exit popup drawn in plain colours for pixel checks, the
// shipped music, and a store link button whose address would break out of a spliced script.
//   node fixture.mjs OUT_FILE    writes it (run.sh puts it in a test copy of the web build)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.join(here, '..', 'data', 'play_scene.json');

// An http address on this machine (the test answers it itself), since the game opens only http,
// https and market addresses. Spliced into a script between either kind of quote, or into a
// script element, it would set window.injected; escaped, it is only text.
export const STORE_ORIGIN = 'http://127.0.0.1:9';
export const STORE_ADDRESS =
  `${STORE_ORIGIN}/landing.html?a='+(window.injected='single')+'&b="+(window.injected="double")+"` +
  '&c=</script><script>window.injected=3</script>&d=back\\slash';

// The objects along a scene path from (not with) the root, the object itself last.
export function objectsAlong(root, scenePath) {
  const chain = [];
  let node = root;
  for (const name of scenePath.split('/').filter(Boolean)) {
    node = (node.children ?? []).find((child) => child.name === name);
    if (!node) throw new Error(`the test scene has no object at ${scenePath}`);
    chain.push(node);
  }
  return chain;
}

const patches = [
  ['/', (o) => {
    o.components.find((c) => c.type === 'Global').android = STORE_ADDRESS;
  }],
  ['/Title', (o) => {
    o.children.push({
      name: 'backdrop',
      transform: { size: [1600, 720] },
      components: [{ type: 'UiImage', color: '#28436b', sorting_order: 0 }],
    });
  }],
  ['/Title/Play_Page/Play', (o) => {
    o.components.push({ type: 'UiImage', color: '#d9a441', sorting_order: 1 });
  }],
  ['/Title/Play_Page/Resume', (o) => {
    o.components.push({ type: 'UiImage', color: '#5fa86f', sorting_order: 1 });
  }],
  ['/Exit', (o) => {
    o.transform = { size: [400, 200] };
    o.components = [{ type: 'UiImage', color: '#b04a4a', sorting_order: 5 }];
  }],
  // The shipped music, so the page has sound to pause.
  ['/AudioManager', (o) => {
    const music = o.components.find((c) => c.type === 'AudioManager').sounds.find((s) => s.name === 'Bg_snd');
    music.clip = 'sounds/Bg_snd.wav';
  }],
  ['/inventory/Android_link', (o) => {
    o.transform = { position: [-700, 300], size: [120, 60] };
    o.components = [
      { type: 'UiImage', color: '#4a7bd0', sorting_order: 3 },
      { type: 'BoxCollider', size: [120, 60] },
      { type: 'Click_fun' },
    ];
  }],
];

export function webScene() {
  const scene = JSON.parse(fs.readFileSync(source, 'utf8'));
  for (const [scenePath, patch] of patches) patch(objectsAlong(scene, scenePath).at(-1) ?? scene);
  return scene;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const out = process.argv[2];
  if (!out) {
    console.error('usage: node fixture.mjs OUT_FILE');
    process.exit(2);
  }
  fs.writeFileSync(out, `${JSON.stringify(webScene(), null, 1)}\n`);
}
