// A static web server for the built site on 127.0.0.1: what make web-serve
// runs, and what the page's test and benchmark start and stop themselves.
// Any static host serves the page the same way.
//
//   node web/serve.mjs SITE-FOLDER [PORT]
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves the folder root on 127.0.0.1 (port 0: a free one). A test's hook
// rewrite(name, bytes) may damage the site on its way out: it returns other
// bytes for a file, or null for a missing one.
export async function startSiteServer(root, rewrite = (name, bytes) => bytes, port = 0) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const name = path === '/' ? 'index.html' : normalize(path).replace(/^[/\\]+/, '');
    let bytes = null;
    if (!name.split(sep).includes('..')) {
      try {
        bytes = rewrite(name, await readFile(join(root, name)));
      } catch {
        bytes = null;
      }
    }
    if (bytes === null) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[extname(name)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    response.end(bytes);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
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
