// The game's files for play without a network. web/package.mjs puts BUILD (this build's
// id) and FILES (URL -> SHA-256 of its bytes) above this text. One cache per build: it is
// filled whole and checked before this worker can take over, and it takes over only when
// no page of the old build is open, so a page never mixes files of two builds. Saves
// live in IndexedDB, which this worker leaves alone.
'use strict';
const CACHE = 'zandrove-' + BUILD;
const PREFIX = 'zandrove-';

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Every file fetched past the HTTP cache and checked against this build's list before any
// is stored: a server that is half way through an update fails the install (the browser
// tries again later) rather than filling the cache with two builds.
async function fill() {
  const got = await Promise.all(Object.entries(FILES).map(async ([url, hash]) => {
    const response = await fetch(url, { cache: 'reload' });
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    const body = await response.clone().arrayBuffer();
    if ((await hex(body)) !== hash) throw new Error(`${url} is not of build ${BUILD}`);
    return [url, response];
  }));
  const cache = await caches.open(CACHE);
  await Promise.all(got.map(([url, response]) => cache.put(url, response)));
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
})()));

const scope = new URL(self.registration.scope);
function isPage(url) {
  return url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  let key = null;
  if (isPage(url)) key = './';
  else if (url.pathname.startsWith(scope.pathname)) key = url.pathname.slice(scope.pathname.length) + url.search;
  if (key === null || !(key in FILES)) return;  // not a file of the game: the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    return hit || fetch(request);
  })());
});
