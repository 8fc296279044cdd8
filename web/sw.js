// Supply Lines' service worker: it keeps every file of the page, so that after one visit the
// game starts with no network at all. Its version is the hash of the build's files
// (web/WebFiles.cmake writes it in): a new build is a new worker, which the browser installs in
// place of this one as soon as it sees it; that worker keeps the new build's files and drops
// these. The saves are not here: they live in the browser's IndexedDB (web/pre.js).
'use strict';
const VERSION = '@SL_WEB_VERSION@';
const CACHE = 'supplylines-' + VERSION;
const FILES = [
  '@SL_WEB_FILES@',
];

self.addEventListener('install', event => {
  // What the page put here from its own download is kept as it is; the rest is asked of the
  // server (which answers "not modified" for what the browser holds already).
  event.waitUntil(caches.open(CACHE)
    .then(cache => Promise.all(FILES.map(f => cache.match(f).then(kept => kept || fetch(new Request(f, { cache: 'no-cache' }))
      .then(res => {
        if (!res.ok) throw new Error(f + ': the server answered ' + res.status);
        return cache.put(f, res);
      })))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('supplylines-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page's own files come from the kept build (the folder's address is the page); anything
// else goes to the network as usual.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(cache => cache.match(request, { ignoreSearch: true }).then(kept => {
    if (kept) return kept;
    if (url.pathname.endsWith('/')) return cache.match('supplylines.html').then(page => page || fetch(request));
    return fetch(request);
  })));
});

// The page asks which build this worker keeps (the tests compare it with the one served).
self.addEventListener('message', event => {
  if (event.data === 'version' && event.source) event.source.postMessage({ version: VERSION });
});
