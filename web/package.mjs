// Turns what emcc wrote (index.html, index.js, index.wasm in RAW_DIR) into the site in
// OUT_DIR: the page asks for its script and wasm by their content hash, the service worker
// knows the build and every file's SHA-256, the manifest has icons drawn here, and each
// text or wasm file gets .gz and .br copies for servers that send them. Ends with a
// table of sizes. Run again on the same RAW_DIR, it writes the same site.
//   node web/package.mjs RAW_DIR OUT_DIR
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, deflateSync, gzipSync } from 'node:zlib';

import { drawIcon, encodePng } from './icon.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The colours of the page's loading cover and of the game's buttons.
export const THEME = { background: '#10161f', theme: '#10161f' };

export function packageSite(rawDir, outDir) {
  const js = readFileSync(join(rawDir, 'index.js'));
  const wasm = readFileSync(join(rawDir, 'index.wasm'));
  const rawHtml = readFileSync(join(rawDir, 'index.html'), 'utf8');
  const worker = readFileSync(join(here, 'sw.js'), 'utf8');

  const icons = [192, 512].map((size) => ({
    name: `icon-${size}.png`, size, bytes: encodePng(size, size, drawIcon(size), deflateSync),
  }));
  const manifest = Buffer.from(JSON.stringify({
    name: 'Zandrove',
    short_name: 'Zandrove',
    description: 'Buy heroes, merge them and hold the barrier against waves of monsters.',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'portrait',
    background_color: THEME.background,
    theme_color: THEME.theme,
    icons: icons.flatMap((i) => ['any', 'maskable'].map((purpose) => ({
      src: i.name, sizes: `${i.size}x${i.size}`, type: 'image/png', purpose,
    }))),
  }, null, 2) + '\n');

  const jsUrl = `index.js?v=${sha256(js).slice(0, 12)}`;
  const wasmUrl = `index.wasm?v=${sha256(wasm).slice(0, 12)}`;
  const build = sha256([rawHtml, sha256(js), sha256(wasm), worker, sha256(manifest),
    ...icons.map((i) => sha256(i.bytes))].join('\n')).slice(0, 12);
  const scriptTag = /<script async type="text\/javascript" src="index\.js"><\/script>/;
  const buildLine = /const BUILD = \{[^}]*\};/;
  if (!scriptTag.test(rawHtml) || !buildLine.test(rawHtml))
    throw new Error('index.html: no script tag or BUILD line to fill in (web/shell.html)');
  const html = Buffer.from(rawHtml
    .replace(scriptTag, `<script async src="${jsUrl}"></script>`)
    .replace(buildLine, `const BUILD = { id: '${build}', wasm: '${wasmUrl}', bytes: ${wasm.length} };`));

  // The service worker's own list: the page under its two names, and each file by the
  // URL the page asks for.
  const files = { './': sha256(html), [jsUrl]: sha256(js), [wasmUrl]: sha256(wasm),
    'manifest.webmanifest': sha256(manifest) };
  for (const i of icons) files[i.name] = sha256(i.bytes);
  const sw = Buffer.from(`const BUILD = '${build}';\nconst FILES = ${JSON.stringify(files, null, 2)};\n\n${worker}`);

  mkdirSync(outDir, { recursive: true });
  const out = [['index.html', html], ['index.js', js], ['index.wasm', wasm], ['sw.js', sw],
    ['manifest.webmanifest', manifest], ...icons.map((i) => [i.name, i.bytes])];
  const sizes = [];
  for (const [name, bytes] of out) {
    writeFileSync(join(outDir, name), bytes);
    if (name.endsWith('.png')) continue;  // already compressed
    const gz = gzipSync(bytes, { level: 9 });
    const br = brotliCompressSync(bytes, { params: {
      [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    writeFileSync(join(outDir, name + '.gz'), gz);
    writeFileSync(join(outDir, name + '.br'), br);
    sizes.push({ name, raw: bytes.length, gzip: gz.length, brotli: br.length });
  }
  return { build, sizes };
}

// The page itself: what a first visit downloads before the game runs.
export const PAGE_FILES = ['index.html', 'index.js', 'index.wasm'];

export function sizeTable(sizes) {
  const kb = (n) => (n / 1024).toFixed(1).padStart(8);
  const lines = [`${'file'.padEnd(22)}${'raw KB'.padStart(8)}${'gzip'.padStart(8)}${'brotli'.padStart(8)}`];
  for (const s of sizes) lines.push(`${s.name.padEnd(22)}${kb(s.raw)}${kb(s.gzip)}${kb(s.brotli)}`);
  const page = sizes.filter((s) => PAGE_FILES.includes(s.name));
  const sum = (k) => page.reduce((a, s) => a + s[k], 0);
  lines.push(`${'page (html+js+wasm)'.padEnd(22)}${kb(sum('raw'))}${kb(sum('gzip'))}${kb(sum('brotli'))}`);
  return lines.join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [rawDir, outDir] = process.argv.slice(2);
  if (!rawDir || !outDir) {
    console.error('usage: node web/package.mjs RAW_DIR OUT_DIR');
    process.exit(2);
  }
  const { build, sizes } = packageSite(rawDir, outDir);
  console.log(`web build ${build}\n${sizeTable(sizes)}`);
}
