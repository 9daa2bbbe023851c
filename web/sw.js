// The offline cache: after one visit the game starts and plays with no network.
// The build writes its id and file list into the two lines below; each build gets a cache of
// its own, and the one before it is deleted once the new build's files are all in.
'use strict';
const BUILD = '@BUILD_ID@';
const FILES = [@BUILD_FILES@];
const PREFIX = 'foodtruck-';
const CACHE = PREFIX + BUILD;
// How long a page load waits for the network before it starts from the cache.
const NETWORK_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: a file from an older build must not land in this one.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page itself comes from the network when it answers, so a new build is picked up on the
// next visit; its other files carry the build id in their address and come from the cache.
async function page(request) {
  const cached = () => caches.match(new URL('index.html', self.registration.scope).href, { cacheName: CACHE });
  try {
    const response = await Promise.race([
      fetch(request),
      new Promise((_, reject) => setTimeout(() => reject(new Error('slow network')), NETWORK_WAIT_MS)),
    ]);
    if (response.ok) return response;
    return (await cached()) || response;
  } catch (e) {
    const response = await cached();
    if (response) return response;
    throw e;
  }
}

async function file(request) {
  const response = await caches.match(request, { cacheName: CACHE });
  return response || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? page(request) : file(request));
});
