// The game's service worker: the whole site kept in the browser at the first
// visit, so the game starts and plays with no network; a new version served
// is fetched into a cache of its own beside the running one and taken at the
// next start (the page asks for it before the game runs). The saves live in
// the browser's database, never in these caches, so an update cannot touch
// them. It also shows the game's reminders, and a tap on one opens the game
// at the reminder's place.
"use strict";

// Written by the site build: a digest of every file below, so each new
// version of the game is a new worker to the browser.
const VERSION = "@TINTO_VERSION@";
const CACHE = "tinto-" + VERSION;
const FILES = ["./", "index.html", "tinto_page.js", "tinto_devices.js", "tinto.js", "tinto.wasm",
               "tinto.worker.js", "tinto.data", "manifest.webmanifest", "icon.png", "icon-192.png",
               "icon-512.png", "icon-maskable-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Straight from the server, never from the browser's HTTP cache, so the
    // files of one version come together.
    return Promise.all(FILES.map(function (file) {
      return fetch(new Request(file, { cache: "reload" })).then(function (response) {
        if (!response.ok) throw new Error("cannot fetch " + file + ": " + response.status);
        return cache.put(file, response);
      });
    }));
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith("tinto-") && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("message", function (event) {
  if (event.data === "tinto-take-update") self.skipWaiting();
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  // The game's network check must reach the server itself.
  if (url.searchParams.has("tinto-online-check")) return;
  const scope = new URL(self.registration.scope);
  let file = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === "navigate" && (file === "" || file === "index.html")) file = "index.html";
  if (file === null || !FILES.includes(file)) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(file).then(function (hit) { return hit || fetch(request); });
  }));
});

// A reminder's tap: the game's tab comes forward and goes to the reminder's
// place; with no tab open, the game opens there.
self.addEventListener("notificationclick", function (event) {
  event.notification.close();
  const channel = (event.notification.data && event.notification.data.channel) || "";
  event.waitUntil(self.clients.matchAll({ type: "window", includeUncontrolled: true }).then(function (tabs) {
    for (const tab of tabs) {
      if (new URL(tab.url).origin !== location.origin) continue;
      tab.postMessage({ tinto: "notification-click", channel: channel });
      return tab.focus ? tab.focus() : undefined;
    }
    const address = new URL("./", self.registration.scope);
    if (channel) address.searchParams.set("from", channel);
    return self.clients.openWindow(address.href);
  }));
});
