// Keeps the game playable offline once it has loaded: every file of the site is
// fetched from the network when there is one (so a new build is seen at once) and
// kept, and served from what was kept when there is none.
'use strict';
const CACHE = 'crawlspace';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'crawlspace.js', 'crawlspace.wasm', 'crawlspace.data'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(fetch(request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
    }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
