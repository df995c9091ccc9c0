// The page's service worker: keeps this build's files in a cache of its own version, so that after
// one visit the game starts and plays with no network. The build writes the version and the list of
// files in (pack/pack-page.js); a new build is a new worker, which fills its cache, takes over and
// deletes the caches of older versions. Late files (pictures, music) enter the cache as the page
// fetches them; their addresses carry a hash of their content, so a new worker takes the ones it
// lists over from the old caches before deleting them, and a player offline after an update keeps
// every picture fetched before.
'use strict';

const VERSION = '@VERSION@';
const SHELL = ['@SHELL@'];
const LATE = ['@LATE@'];
const CACHE = 'spotdiff-' + VERSION;

self.addEventListener('install', (event) => {
  // Each file is checked with the server (an HTTP cache may hold a previous build's), which answers
  // "not modified" for the ones the page has just loaded, so they are not downloaded again.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(SHELL.map((url) => new Request(url, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

// Copies the late files this build lists from the cache named `old` into `cache`.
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
