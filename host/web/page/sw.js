// The page's service worker: keeps this build's files in a cache of its own version, so that after
// one visit the game starts and plays with no network. The build writes the version and the list of
// files in (pack/pack-page.js); a new build is a new worker, which fills its cache, takes over and
// deletes the caches of older versions. Late files (pictures, music) enter the cache as the page
// fetches them.
'use strict';

const VERSION = '@VERSION@';
const SHELL = ['@SHELL@'];
const CACHE = 'spotdiff-' + VERSION;

self.addEventListener('install', (event) => {
  // Straight from the server: an HTTP cache may still hold the previous build's files.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(SHELL.map((url) => new Request(url, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('spotdiff-') && k !== CACHE).map((k) => caches.delete(k))))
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
      cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then((hit) => {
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
