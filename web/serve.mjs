// A static web server for the built site on 127.0.0.1: what make web-serve
// runs, and what the page's test and benchmark start and stop themselves.
// Any static host serves the page the same way. A file's .br or .gz copy is
// sent to a browser that takes it; every answer names its version (ETag), so
// that the browser keeps the files and asks only whether they changed
// (Cache-Control: no-cache, answered 304 Not Modified), and a file asked for
// with the site's own build (?v=BUILD, as the page asks) is kept for a year.
//
//   node web/serve.mjs SITE-FOLDER [PORT]
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// The copies a browser may take, best first.
const kEncodings = [
  ['br', '.br'],
  ['gzip', '.gz'],
];

const accepts = (request, encoding) =>
  (request.headers['accept-encoding'] || '').split(',').some((part) => {
    const [name, ...rest] = part.trim().split(';');
    return name.trim() === encoding && !rest.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p));
  });

// Serves the folder root on 127.0.0.1 (port 0: a free one). A test's hook
// rewrite(name, bytes) may damage the site on its way out: it returns other
// bytes for a file, or null for a missing one.
export async function startSiteServer(root, rewrite = (name, bytes) => bytes, port = 0) {
  let sent = 0; // the bytes of the answers' bodies and headers, for a benchmark
  const server = createServer(async (request, response) => {
    response.on('finish', () => {
      sent += Buffer.byteLength(response._header || '');
    });
    const address = new URL(request.url, 'http://127.0.0.1');
    const path = decodeURIComponent(address.pathname);
    const name = path.endsWith('/')
      ? normalize(path + 'index.html').replace(/^[/\\]+/, '')
      : normalize(path).replace(/^[/\\]+/, '');
    let bytes = null;
    let encoding = null;
    if (!name.split(sep).includes('..')) {
      try {
        bytes = rewrite(name, await readFile(join(root, name)));
      } catch {
        bytes = null;
      }
      // A compressed copy stands for the file only while the file is as built.
      for (const [coding, suffix] of kEncodings) {
        if (bytes === null || !accepts(request, coding)) {
          continue;
        }
        try {
          const original = await readFile(join(root, name));
          if (!original.equals(bytes)) {
            break;
          }
          bytes = await readFile(join(root, name + suffix));
          encoding = coding;
          break;
        } catch {
          // no such copy
        }
      }
    }
    if (bytes === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const tag =
      '"' +
      createHash('sha256').update(bytes).digest('base64url').slice(0, 22) +
      (encoding ? '-' + encoding : '') +
      '"';
    let build = null;
    try {
      build = (await readFile(join(root, 'build.txt'), 'utf8')).trim();
    } catch {
      // a site of an older kind
    }
    const headers = {
      'Content-Type': kTypes[extname(name)] || 'application/octet-stream',
      'Cache-Control':
        build && address.searchParams.get('v') === build
          ? 'public, max-age=31536000, immutable'
          : 'no-cache',
      ETag: tag,
      Vary: 'Accept-Encoding',
    };
    if (encoding) {
      headers['Content-Encoding'] = encoding;
    }
    if ((request.headers['if-none-match'] || '').split(/\s*,\s*/).includes(tag)) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    headers['Content-Length'] = bytes.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : bytes);
    sent += bytes.length;
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    bytesSent: () => sent,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, port = '8000'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs SITE-FOLDER [PORT]');
    process.exit(2);
  }
  const site = await startSiteServer(root, undefined, Number(port));
  console.log(`The Kelvane Zenthora is served at ${site.url} (Ctrl+C stops the server)`);
}
