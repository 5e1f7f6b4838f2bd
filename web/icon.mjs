// The home-screen icon, drawn from the game's own look: an orange button face, the white
// sword of the near hero's buy button, and the brick barrier below it. Full bleed, with
// the sword inside the middle circle, so it also serves as a maskable icon.

const ORANGE_TOP = [248, 160, 42];
const ORANGE_BOTTOM = [232, 128, 26];
const BRICK = [181, 65, 47];
const MORTAR = [122, 42, 32];
const CAP = [201, 201, 201];
const INK = [16, 22, 31];
const WHITE = [255, 255, 255];

// Distance from p to the segment a-b, less the half width r: below 0 inside.
function capsule(px, py, ax, ay, bx, by, r) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - ax - t * dx, py - ay - t * dy) - r;
}

function sword(x, y) {
  const blade = capsule(x, y, 0.42, 0.56, 0.70, 0.24, 0.045);
  const guard = capsule(x, y, 0.32, 0.50, 0.47, 0.65, 0.03);
  const grip = capsule(x, y, 0.39, 0.59, 0.30, 0.68, 0.03);
  const pommel = Math.hypot(x - 0.29, y - 0.69) - 0.045;
  return Math.min(blade, guard, grip, pommel);
}

// The colour at a point of the unit square (y down).
function colourAt(x, y) {
  let c = ORANGE_TOP.map((v, i) => v + (ORANGE_BOTTOM[i] - v) * y);
  if (y > 0.76 && y < 0.80) c = CAP;
  if (y >= 0.80) {
    const row = Math.floor((y - 0.80) / 0.07);
    const shift = row % 2 ? 0.09 : 0;
    const inRow = (y - 0.80) % 0.07;
    const inBrick = (x + shift) % 0.18;
    c = inRow < 0.012 || inBrick < 0.012 ? MORTAR : BRICK;
  }
  const d = sword(x, y);
  if (d < 0.018) c = INK;
  if (d < 0) c = WHITE;
  return c;
}

// RGB bytes, rows from the top, 4x4 samples a pixel.
export function drawIcon(size) {
  const out = Buffer.alloc(size * size * 3);
  const n = 4;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < n; ++sy) {
        for (let sx = 0; sx < n; ++sx) {
          const c = colourAt((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size);
          for (let i = 0; i < 3; ++i) sum[i] += c[i];
        }
      }
      for (let i = 0; i < 3; ++i) out[(py * size + px) * 3 + i] = Math.round(sum[i] / (n * n));
    }
  }
  return out;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An 8-bit RGB PNG of rows from the top.
export function encodePng(width, height, rgb, deflate) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflate(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
