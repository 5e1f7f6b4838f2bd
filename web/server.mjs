// A small static server for the web build: sends a file's .br or .gz copy when the browser
// takes that encoding (Content-Encoding, Vary), asks browsers to check back every time
// (the service worker keeps the offline copy), and serves only the site's own kinds of
// file from the top of its folder (the build folder around them holds much else).
//   node web/server.mjs [PORT] [DIR]     (127.0.0.1:8080, build/web)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

// Which copy of a file to send for an Accept-Encoding header: [encoding, suffix] or null.
function accepted(header) {
  const taken = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    taken.set(name, q ? Number(q.slice(2)) : 1);
  }
  return encodings.filter(([name]) => (taken.get(name) ?? taken.get('*') ?? 0) > 0);
}

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

// `site.root` may change while it runs (a test moves to the next build). `routes` maps a
// path to a handler (req, res) tried before the files.
export function createSiteServer(root, routes = {}) {
  const site = { root: resolve(root) };
  site.server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (routes[path]) {
      routes[path](req, res);
      return;
    }
    const base = site.root;
    const file = join(base, path === '/' ? 'index.html' : path);
    if (dirname(file) !== base || !types[extname(file)] || !(await isFile(file))) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    let sent = file, encoding = null;
    for (const [name, suffix] of accepted(req.headers['accept-encoding'])) {
      if (await isFile(file + suffix)) {
        sent = file + suffix;
        encoding = name;
        break;
      }
    }
    try {
      const body = await readFile(sent);
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(500).end();
    }
  });
  site.listen = (port = 0, host = '127.0.0.1') => new Promise((ok, fail) => {
    site.server.once('error', fail);
    site.server.listen(port, host, () => {
      site.url = `http://${host}:${site.server.address().port}/`;
      ok(site.url);
    });
  });
  site.close = () => new Promise((ok) => {
    site.server.closeAllConnections?.();
    site.server.close(() => ok());
  });
  return site;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const port = Number(process.argv[2] || 8080);
  const dir = process.argv[3] || join(here, '../build/web');
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`web/server.mjs: bad port ${process.argv[2]}`);
    process.exit(2);
  }
  const site = createSiteServer(dir);
  site.listen(port).then((url) => {
    console.log(`Zandrove in the browser: ${url} (serving ${resolve(dir)}; Ctrl+C stops)`);
  }, (e) => {
    console.error(`web/server.mjs: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}
