// The page's service worker: keeps this build's files in a cache of its own version, so that after
// one visit the game starts and plays with no network. The build writes the version and the list of
// files in (pack/pack-page.js). The page puts the first download in that cache itself as soon as it
// has arrived, so installing takes it from there. A first worker takes over at once; a new build's
// worker waits until the page asks for it (the player chose to restart), so a game under way is
// never switched to other files. Activated, it takes the late files it lists over from the older
// caches and deletes them. Late files' names carry their content's hash, so an address always means
// the same bytes, whichever build asks.
'use strict';

const VERSION = '@VERSION@';
const SHELL = ['@SHELL@'];
const LATE = ['@LATE@'];
const CACHE = 'spotdiff-' + VERSION;

self.addEventListener('install', (event) => {
  // A file the page has not stored is checked with the server (an HTTP cache may hold a previous
  // build's).
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => Promise.all(SHELL.map((url) =>
        cache.match(url).then((hit) => hit || cache.add(new Request(url, { cache: 'no-cache' }))))))
      .then(() => (self.registration.active ? null : self.skipWaiting())));
});

self.addEventListener('message', (event) => {
  if (event.data === 'spotdiff-restart') {
    self.skipWaiting();
  }
});

// Copies the files this build fetches late (pictures, music, the packs' pictures, the icons) from the
// cache named `old` into `cache`.
function takeOver(cache, old) {
  return caches.open(old).then((from) =>
    Promise.all(LATE.map((url) => from.match(url, { ignoreVary: true }).then((hit) => (hit ? cache.put(url, hit) : null)))));
}

self.addEventListener('activate', (event) => {
  event.waitUntil(
    Promise.all([caches.open(CACHE), caches.keys()])
      .then(([cache, keys]) => {
        const old = keys.filter((k) => k.startsWith('spotdiff-') && k !== CACHE);
        return Promise.all(old.map((k) => takeOver(cache, k))).then(() => Promise.all(old.map((k) => caches.delete(k))));
      })
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      // The page's address with any query (?seed=...) is the page itself.
      cache.match(request, { ignoreSearch: request.mode === 'navigate', ignoreVary: true }).then((hit) => {
        if (hit) {
          return hit;
        }
        return fetch(request).then((response) => {
          if (response.ok && response.type === 'basic') {
            cache.put(request, response.clone());
          }
          return response;
        });
      })));
});
