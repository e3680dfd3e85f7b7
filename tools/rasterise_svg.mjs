// Rasterises the art's SVGs the way a browser would, for tools/measure_web_art.sh (a measurement,
// not a build step):
//   node tools/rasterise_svg.mjs SVG_DIR LIST OUT_DIR
// LIST holds picture paths (art/x/name.png), one a line; each SVG_DIR/art/x/name.svg is drawn by
// headless chromium at the size its own file gives, as a page would draw it into a canvas, and
// written to OUT_DIR/art/x/name.png. Prints the time the browser took to draw every picture and
// read its pixels back (what a page would pay, PNG encoding not included).
// playwright-core comes from tests/web/node_modules (npm ci there), or $PLAYWRIGHT_CORE.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [svgDir, listFile, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node tools/rasterise_svg.mjs SVG_DIR LIST OUT_DIR');
  process.exit(2);
}
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require(process.env.PLAYWRIGHT_CORE ?? 'playwright-core');

// In the page: the SVG's text drawn at its own size; the PNG as base64 and the drawing's time.
async function draw(text) {
  const image = new Image();
  image.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
  await image.decode();
  const t0 = performance.now();
  const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(image, 0, 0);
  context.getImageData(0, 0, canvas.width, canvas.height);
  const ms = performance.now() - t0;
  URL.revokeObjectURL(image.src);
  const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return { png: btoa(binary), ms };
}

const pictures = fs.readFileSync(listFile, 'utf8').split('\n').filter(Boolean);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--headless', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  let total = 0;
  for (const picture of pictures) {
    const svg = fs.readFileSync(path.join(svgDir, picture.replace(/\.png$/, '.svg')), 'utf8');
    const { png, ms } = await page.evaluate(draw, svg);
    total += ms;
    const out = path.join(outDir, picture);
    fs.mkdirSync(path.dirname(out), { recursive: true });
    fs.writeFileSync(out, Buffer.from(png, 'base64'));
  }
  console.log(`chromium drew ${pictures.length} SVGs and read their pixels in ${total.toFixed(0)} ms`);
} finally {
  await browser.close();
}
