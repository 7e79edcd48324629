// The site kept for offline use. Each build has a cache of its own, named by
// the build, filled whole before the worker takes over; the caches of other
// builds are deleted when it does. The page asks for its files with the
// build in the address (?v=BUILD), so a page of one build is only ever given
// that build's files: a file of a build no longer kept is refused, never
// replaced by another build's.
'use strict';
const kBuild = '@ZEN_BUILD@';
const kCache = 'zenthora-' + kBuild;
const kFiles = [@ZEN_FILES@];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, so that the files are this build's.
  event.waitUntil(caches.open(kCache)
      .then((cache) => cache.addAll(kFiles.map((f) => new Request(f, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names
          .filter((name) => name.startsWith('zenthora-') && name !== kCache)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  const build = url.searchParams.get('v');
  if (build !== null && build !== kBuild) {
    event.respondWith(caches.has('zenthora-' + build).then((kept) => kept ?
        caches.open('zenthora-' + build).then((c) => c.match(request)).then((r) => r || fetch(request)) :
        new Response('This file belongs to another build of the site.',
                     {status: 410, statusText: 'Another build'})));
    return;
  }
  // The page itself, whatever its parameters, is this build's index.html.
  const page = url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
  event.respondWith(caches.open(kCache)
      .then((cache) => page ? cache.match('./') : cache.match(request))
      .then((response) => response || fetch(request)));
});
