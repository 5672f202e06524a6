// Keeps the page's files so that it opens again without a network once it has
// been loaded: the network first, so that a new build is taken as soon as it
// is there, and the kept copy when there is no network.
// PageFiles: the list that the build writes.
importScripts('page_files.js');

const CacheName = 'karvon-page';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(PageFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    try {
      const response = await fetch(event.request);
      if (response.ok) await cache.put(event.request, response.clone());
      return response;
    } catch (offline) {
      const kept = await cache.match(event.request, { ignoreSearch: true });
      if (kept) return kept;
      throw offline;
    }
  })());
});
