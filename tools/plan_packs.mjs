// Splits the web build's content into packs in the order a player needs them, for the page to
// stream (web/assemble_page.cmake calls it):
//   node tools/plan_packs.mjs CONTENT_DIR LIST_FILE
// LIST_FILE holds the content paths the page serves, one a line (sounds as .ogg). Prints one line
// "PACK PATH" for each of them, packs numbered from 0 in streaming order:
//   0  what the title, the side menu, the strip and the first room show when they open, and every
//      file that is not a picture, a sound or a font (the scene, clips), and the fonts the scene
//      names and the runtime's default font: the game starts once it is in;
//   1  the sounds, the rest of those screens' pictures, the first room's zoom views and what
//      else is reachable from it (side menu popups, the zoom container's own parts, templates);
//   2.. each further room with its zoom views, room by room;
//   last  whatever is left (the completion page, the clue book, fonts nothing names, ...).
import fs from 'node:fs';
import path from 'node:path';

const [contentDir, listFile] = process.argv.slice(2);
if (!contentDir || !listFile) {
  console.error('usage: node plan_packs.mjs CONTENT_DIR LIST_FILE');
  process.exit(2);
}
const served = fs.readFileSync(listFile, 'utf8').split('\n').filter(Boolean);

// The scene tree with its included files in place.
function load(file) {
  const object = JSON.parse(fs.readFileSync(path.join(contentDir, file), 'utf8'));
  return expand(object);
}
function expand(object) {
  if (object.include) return load(object.include);
  object.children = (object.children ?? []).map(expand);
  return object;
}
const root = load('scene.json');

// The files of a kind (by ending) that an object's components name, then its children's; with
// `shown`, only the children active in the scene file (what shows the moment the object is shown).
function named(object, ending, shown = false, out = []) {
  const visit = (value) => {
    if (typeof value === 'string' && value.endsWith(ending)) out.push(value);
    else if (Array.isArray(value)) value.forEach(visit);
    else if (value && typeof value === 'object') Object.values(value).forEach(visit);
  };
  (object.components ?? []).forEach(visit);
  object.children.forEach((child) => { if (!shown || child.active !== false) named(child, ending, shown, out); });
  return out;
}
const pictures = (object, shown = false) => named(object, '.png', shown);
// Text without a font of its own is drawn in this one (AssetCache::default_font).
const fonts = new Set(['fonts/DejaVuSans.ttf', ...named(root, '.ttf')]);

const child = (object, name) => object.children.find((c) => c.name === name);
const zoomContainer = child(root, 'zoom_container');
const rooms = root.children.filter((c) => /^Bg\d+$/.test(c.name)).sort((a, b) => a.name.slice(2) - b.name.slice(2));
// The zoom views a room's hotspots open: zoomN under the room names view zoomN.
function views(room) {
  const names = new Set();
  const walk = (o) => {
    if (/^zoom\d+$/.test(o.name ?? '')) names.add(o.name);
    o.children.forEach(walk);
  };
  walk(room);
  return zoomContainer ? zoomContainer.children.filter((v) => names.has(v.name)) : [];
}

const packOf = new Map();
const place = (paths, pack) => paths.forEach((p) => { if (!packOf.has(p)) packOf.set(p, pack); });
const firstScreens = ['Title', 'Left_Menu', 'inventory', 'Cursors', 'black', 'black_mc'].map((n) => child(root, n));
const first = [...firstScreens, rooms[0]].filter(Boolean);
place(first.flatMap((o) => pictures(o, true)), 0);
const nearFirst = [...first, ...(rooms[0] ? views(rooms[0]) : []), ...root.children.filter((c) => !/^Bg\d+$/.test(c.name) &&
  c !== zoomContainer && ['Exit', 'More_Games', 'RV_Popup', 'Rv_Ad_Alert', 'templates', 'tween_mc', 'Area_Shower', 'Box'].includes(c.name))];
if (zoomContainer) nearFirst.push({components: zoomContainer.components, children: zoomContainer.children.filter((c) => !/^(zoom|inner)\d+$/.test(c.name))});
place(nearFirst.flatMap((o) => pictures(o)), 1);
rooms.slice(1).forEach((room, i) => place([room, ...views(room)].flatMap((o) => pictures(o)), 2 + i));
const last = 2 + Math.max(rooms.length - 1, 0);

for (const p of served) {
  let pack;
  if (p.endsWith('.ogg')) pack = 1;
  else if (p.endsWith('.ttf')) pack = fonts.has(p) ? 0 : last;
  else if (!p.endsWith('.png')) pack = 0;
  else pack = packOf.get(p) ?? last;
  console.log(`${pack} ${p}`);
}
