// Keeps the page for offline play. Every file comes from the network while there is one, so a new
// build is picked up at once (the server answers an unchanged file with "not modified"), and from
// this cache when there is none.
'use strict';

const CACHE = 'zentrova';
const SHELL = ['./', 'index.html', 'page.js', 'style.css', 'manifest.webmanifest', 'zentrova-256.png',
  'zentrova-512.png', 'zentrova.js', 'zentrova.worker.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function fromNetwork(request) {
  const response = await fetch(request);
  if (response.ok) {
    const cache = await caches.open(CACHE);
    await cache.put(request, response.clone());
  }
  return response;
}

async function fromCache(request) {
  // The page's address carries the game's arguments; any of them is the same page.
  const kept = await caches.match(request, { ignoreSearch: request.mode === 'navigate' });
  return kept || new Response('', { status: 504, statusText: 'Offline and not kept' });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromNetwork(request).catch(() => fromCache(request)));
});
