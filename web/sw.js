// Keeps this build of the game on the device, so it starts without a network after the first
// visit. Only the game's own files are answered from the cache; everything else, the records
// service above all, goes to the network as if this worker were not there.
"use strict";
const BUILD = "@BUILD@";
const CACHE = "dibo-" + BUILD;
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // "no-cache": asked of the service every time, so never a stale copy, yet a file the page
      // has just loaded comes back as "not modified" instead of a second download.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("dibo-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim())
  );
});

const OWN = new Set(FILES.map((f) => new URL(f, self.location).href));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  let key = request.url;
  // The page itself, whatever its query: the scope's folder or its index.html.
  const url = new URL(key);
  const scope = new URL(self.registration.scope);
  if (request.mode === "navigate" && url.origin === scope.origin &&
      (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html"))
    key = new URL("index.html", scope).href;
  if (!OWN.has(key)) return;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(request)))
  );
});
