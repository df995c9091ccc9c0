// A static server for the built page that behaves as a real host is set up to (docs/web.md gives the
// same settings for nginx): the .br or .gz copy of a file when the browser accepts that encoding,
// validators (ETag, Last-Modified) with 304 answers, and cache lifetimes by kind: the page, the
// service worker and build.json are revalidated on every load, the rest may be reused for an hour.
//
//   node serve.js DIR [--port N] [--host H] [--gzip-only]   (port 0: any free port)
//   require('./serve.js').serve(dir, port, host, { encodings }) -> Promise<http.Server>
//
// `encodings` (default ['br', 'gzip']) are the copies the host may send; ['gzip'] is a host without
// brotli, as many are.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
  '.ico': 'image/x-icon',
};
// Files that name the build: a browser must ask again each time, or it would miss a new build.
const REVALIDATE = /(^|\/)(index\.html|sw\.js|build\.json|manifest\.webmanifest)$/;

// Late files carry their content's hash in their names ("pic/1-3.0123456789ab.jpg"): never changed.
const HASHED = /^\/?assets\/.*\.[0-9a-f]{12}\.[a-z0-9]+$/;

function cacheControl(name) {
  if (REVALIDATE.test(name)) {
    return 'no-cache';
  }
  return HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'public, max-age=3600';
}

const SUFFIXES = { br: '.br', gzip: '.gz' };

// The encoded copy to send for `file`, given the request's Accept-Encoding.
function encoded(file, accept, encodings) {
  const wants = (accept || '').split(',').map((s) => s.trim().split(';')[0]);
  for (const encoding of encodings) {
    const suffix = SUFFIXES[encoding];
    if (wants.includes(encoding) && fs.existsSync(file + suffix)) {
      return { encoding, file: file + suffix };
    }
  }
  return { encoding: null, file };
}

function handler(dir, encodings) {
  return (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const chosen = encoded(file, req.headers['accept-encoding'], encodings);
    const stat = fs.statSync(chosen.file);
    const etag = '"' + stat.size.toString(16) + '-' + Math.floor(stat.mtimeMs).toString(16) + (chosen.encoding || '') + '"';
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': cacheControl(name),
      ETag: etag,
      'Last-Modified': stat.mtime.toUTCString(),
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (chosen.encoding) {
      headers['Content-Encoding'] = chosen.encoding;
    }
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(chosen.file).pipe(res);
  };
}

function serve(dir, port = 0, host = '127.0.0.1', { encodings = ['br', 'gzip'] } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer(handler(root, encodings));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve, cacheControl };

if (require.main === module) {
  const args = process.argv.slice(2);
  let port = 8080;
  let host = '127.0.0.1';
  let dir = null;
  let encodings = ['br', 'gzip'];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--gzip-only') {
      encodings = ['gzip'];
    } else if (args[i] === '--port') {
      port = Number(args[++i]);
    } else if (args[i] === '--host') {
      host = args[++i];
    } else {
      dir = args[i];
    }
  }
  if (!dir) {
    console.error('usage: node serve.js DIR [--port N] [--host H] [--gzip-only]');
    process.exit(2);
  }
  serve(dir, port, host, { encodings }).then((server) => {
    console.log('serving ' + path.resolve(dir) + ' on http://' + host + ':' + server.address().port + '/ (Ctrl-C stops)');
  });
}
