// Finishes the built page folder: copies the files fetched after start (late files) from the asset
// root, the icons and the manifest; writes build.json (the build's version, the sizes of the first
// download and the late files in fetch order) and the service worker for this version; and stores
// .gz and .br copies of the files worth compressing, which the server sends when the browser accepts
// them.
//
//   node pack-page.js PAGE_DIR ASSET_ROOT SOURCE_PAGE_DIR
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { walk } = require('./files.js');

const [pageDir, assetRoot, sourceDir] = process.argv.slice(2);
if (!pageDir || !assetRoot || !sourceDir) {
  console.error('usage: node pack-page.js PAGE_DIR ASSET_ROOT SOURCE_PAGE_DIR');
  process.exit(2);
}

// A pattern of late-files.txt as a regular expression over paths below the asset root.
function pattern(glob) {
  let re = '';
  for (let i = 0; i < glob.length; ++i) {
    const c = glob[i];
    if (c === '*') {
      re += '[^/]*';
    } else if (c === '?') {
      re += '[^/]';
    } else if (c === '[') {
      const close = glob.indexOf(']', i);
      const body = glob.slice(i + 1, close);
      re += '[' + (body.startsWith('!') ? '^' + body.slice(1) : body) + ']';
      i = close;
    } else {
      re += c.replace(/[.+^${}()|\\]/g, '\\$&');
    }
  }
  return new RegExp('^' + re + '$');
}

// The late files in fetch order (late-files.txt). A pattern that matches nothing is an error: the
// list and the asset root have drifted apart.
function lateFiles() {
  const table = JSON.parse(fs.readFileSync(path.join(assetRoot, 'level', 'LevelPos.json'), 'utf8'));
  const ids = [];
  for (const row of table.slice().sort((a, b) => a.level - b.level)) {
    if (!ids.includes(row.pic_id)) {
      ids.push(row.pic_id);
    }
  }
  const pair = (id) => ['pic/1-' + id + '.jpg', 'pic/1-' + id + 'a.jpg'];
  const all = walk(assetRoot);
  const pictures = all.filter((f) => /^pic\/1-\d+a?\.jpg$/.test(f));
  const files = [];
  const add = (list, what) => {
    const found = [...new Set(list)].filter((f) => all.includes(f) && !files.includes(f));
    if (found.length === 0) {
      throw new Error('late-files.txt: ' + what + ' matches no file of ' + assetRoot);
    }
    files.push(...found);
  };
  const lines = fs.readFileSync(path.join(sourceDir, 'late-files.txt'), 'utf8').split('\n');
  for (const line of lines.map((l) => l.trim()).filter((l) => l && !l.startsWith('#'))) {
    if (line === '@first-pair') {
      add(pair(ids[0]), line);
    } else if (line === '@pairs') {
      // The table's pairs in level order, then any picture it does not name.
      add([...ids.slice(1).flatMap(pair), ...pictures], line);
    } else {
      const re = pattern(line);
      add(all.filter((f) => re.test(f)), line);
    }
  }
  return files;
}

function copy(from, to) {
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(from, to);
}

// Each late file is published under a name that carries a hash of its content
// ("pic/1-3.<hash>.jpg"): no host, cache or worker can then answer an old build's address with a new
// build's bytes, and a new build's worker can take over the unchanged files by their addresses.
function hashedName(rel, data) {
  const hash = crypto.createHash('sha256').update(data).digest('hex').slice(0, 12);
  const dot = rel.lastIndexOf('.');
  return { hash, url: 'assets/' + rel.slice(0, dot) + '.' + hash + rel.slice(dot) };
}

function publish(rel) {
  const data = fs.readFileSync(path.join(assetRoot, rel));
  const { hash, url } = hashedName(rel, data);
  copy(path.join(assetRoot, rel), path.join(pageDir, url));
  return { path: rel, size: data.length, hash, url };
}

const late = lateFiles().map(publish);

// The level packs under packs/: their files that the first download leaves out (their pictures),
// fetched before the game starts when the page is opened with pack=NAME, since the level checker
// proves every picture of a pack at start.
const packs = {};
const packRoot = path.join(assetRoot, 'packs');
for (const name of fs.existsSync(packRoot) ? fs.readdirSync(packRoot).sort() : []) {
  const files = walk(path.join(packRoot, name)).filter((f) => /^pic\/[^/]*\.jpg$/.test(f));
  packs[name] = files.map((f) => publish('packs/' + name + '/' + f));
}

// Icons come from the asset generator (ASSET_ROOT/web), the page's own files from the source folder.
const iconDir = path.join(assetRoot, 'web');
const icons = fs.readdirSync(iconDir).filter((f) => f.endsWith('.png') || f.endsWith('.ico')).sort();
for (const f of icons) {
  copy(path.join(iconDir, f), path.join(pageDir, f));
}
for (const f of ['index.html', 'page.js', 'late.js', 'audio-worklet.js', 'manifest.webmanifest']) {
  copy(path.join(sourceDir, f), path.join(pageDir, f));
}

// The files of the first download, and the ones the service worker keeps besides the late ones.
const first = ['index.html', 'page.js', 'late.js', 'spotdiff.js', 'audio-worklet.js', 'spotdiff.wasm', 'spotdiff.data'];
// The icons are not among them: the game starts without them, and the worker keeps each as the
// browser asks for it.
const shell = [...first, 'manifest.webmanifest', 'build.json'];

const hash = crypto.createHash('sha256');
for (const f of [...first, 'manifest.webmanifest', ...icons]) {
  hash.update(f).update(fs.readFileSync(path.join(pageDir, f)));
}
for (const f of [...late, ...Object.values(packs).flat()]) {
  hash.update(f.url);
}
const version = hash.digest('hex').slice(0, 12);
// A page file's address as the worker and the page keep it: the page itself is its folder.
const shellUrl = (f) => './' + (f === 'index.html' ? '' : f);

const sizes = {};
for (const f of first) {
  sizes[f] = fs.statSync(path.join(pageDir, f)).size;
}
fs.writeFileSync(path.join(pageDir, 'build.json'), JSON.stringify({ version, first: sizes, shell: shell.map(shellUrl), late, packs }, null, 1) + '\n');

const worker = fs.readFileSync(path.join(sourceDir, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("['@SHELL@']", JSON.stringify(shell.map(shellUrl)))
  .replace("['@LATE@']", JSON.stringify([...[...late, ...Object.values(packs).flat()].map((f) => './' + f.url),
    ...icons.map((f) => './' + f)]));
fs.writeFileSync(path.join(pageDir, 'sw.js'), worker);

// Compressed copies of the text and binary files that shrink; pictures and sounds are compressed
// already. The gzip copies come from zopfli where it is installed: a twentieth smaller than zlib's
// best, and gzip is all that many hosts send.
let zopfli = true;
try {
  execFileSync('zopfli', ['-h'], { stdio: 'ignore' });
} catch {
  zopfli = false;
}
const gzip = (file, data) =>
  zopfli ? execFileSync('zopfli', ['-c', '--i5', file], { maxBuffer: 1 << 30 }) : zlib.gzipSync(data, { level: 9 });
const COMPRESS = /\.(html|js|wasm|data|json|webmanifest)$/;
let total = { raw: 0, gz: 0, br: 0 };
for (const f of fs.readdirSync(pageDir)) {
  const file = path.join(pageDir, f);
  if (!COMPRESS.test(f) || !fs.statSync(file).isFile()) {
    continue;
  }
  const data = fs.readFileSync(file);
  const gz = gzip(file, data);
  const br = zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
  fs.writeFileSync(file + '.gz', gz);
  fs.writeFileSync(file + '.br', br);
  if (first.includes(f)) {
    total.raw += data.length;
    total.gz += gz.length;
    total.br += br.length;
  }
}
const kb = (n) => Math.round(n / 1024) + ' kB';
console.log('web page ' + version + ': first download ' + kb(total.raw) + ' (' + kb(total.gz) + ' gzip, ' +
  kb(total.br) + ' brotli), ' + late.length + ' late files ' +
  kb(late.reduce((n, f) => n + f.size, 0)));
