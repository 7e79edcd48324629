// The site kept for offline use. Each build has a cache of its own, named by
// the build and filled whole before the worker takes over. The page itself
// comes from the network while there is one (revalidated, so an unchanged
// page costs a few hundred bytes) and from the cache without: a new build is
// the one shown on the next visit. The page asks for its other files with
// its build in the address (?v=BUILD), so a page of one build is only ever
// given that build's files. The build before the current one is kept too, so
// that a page still open on it can play again; older ones are deleted.
'use strict';
const kBuild = '@ZEN_BUILD@';
const kCache = 'zenthora-' + kBuild;
const kFiles = [
  /* @ZEN_FILES@ */
];
const kKeptBuilds = 2;

self.addEventListener('install', (event) => {
  // Revalidated with the server, so that the files are this build's (an
  // unchanged file costs a 304).
  // A build whose files could not all be kept leaves no cache: an empty or
  // partial one would count as a build and displace the last complete one.
  event.waitUntil(
    caches
      .open(kCache)
      .then((cache) => cache.addAll(kFiles.map((f) => new Request(f, { cache: 'no-cache' }))))
      .catch((error) =>
        caches.delete(kCache).then(() => {
          throw error;
        }),
      )
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  // The cache names come in the order they were made: the last are the newest.
  event.waitUntil(
    caches
      .keys()
      .then((names) => {
        const builds = names.filter((name) => name.startsWith('zenthora-') && name !== kCache);
        return Promise.all(
          builds
            .slice(0, Math.max(0, builds.length - (kKeptBuilds - 1)))
            .map((name) => caches.delete(name)),
        );
      })
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (
    request.method !== 'GET' ||
    url.origin !== scope.origin ||
    !url.pathname.startsWith(scope.pathname)
  ) {
    return;
  }
  if (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html') {
    // The page, whatever its parameters: the network's, else the kept one.
    event.respondWith(
      fetch(request.url, { cache: 'no-cache' }).catch(() =>
        caches
          .open(kCache)
          .then((cache) => cache.match('./'))
          .then((kept) => kept || Response.error()),
      ),
    );
  } else if (url.searchParams.has('v')) {
    // A file of one build: from whichever cache keeps that build.
    event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
  } else {
    event.respondWith(
      caches
        .open(kCache)
        .then((cache) => cache.match(request))
        .then((kept) => kept || fetch(request)),
    );
  }
});
