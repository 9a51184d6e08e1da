'use strict';
// Keeps the page so that it opens without a connection; the API always goes
// to the network.
const CACHE = 'mobiltelling-v1';
const PAGE = ['/', '/app.js', '/journal.js', '/style.css'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(PAGE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || url.pathname.startsWith('/api/')) return;
  const path = PAGE.includes(url.pathname) ? url.pathname : '/';
  // The kept copy at once; a fresh one for next time when the desk answers.
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(path);
    const fresh = fetch(event.request).then((response) => {
      if (response.ok) cache.put(path, response.clone());
      return response;
    });
    if (kept) { fresh.catch(() => {}); return kept; }
    return fresh;
  }));
});
