// Copies a generated asset root into the web build's own asset folder, recompressing every PNG
// losslessly with optipng (a fifth smaller for the generator's images, which is what the first
// download is mostly made of), and the larger ones again with zopflipng (another tenth). Only files
// that changed since the last run are copied again; files gone from the source go from the copy.
// Without either tool the files are copied as they are.
//
//   node stage-assets.js SOURCE_ROOT STAGED_ROOT STAMP_FILE
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync, execFile } = require('node:child_process');
const { walk } = require('./files.js');

const [source, staged, stamp] = process.argv.slice(2);
if (!source || !staged || !stamp) {
  console.error('usage: node stage-assets.js SOURCE_ROOT STAGED_ROOT STAMP_FILE');
  process.exit(2);
}

let optipng = true;
try {
  execFileSync('optipng', ['-v'], { stdio: 'ignore' });
} catch {
  optipng = false;
  console.warn('stage-assets: no optipng (apt-get install optipng); PNGs are copied as they are');
}

let zopflipng = true;
try {
  execFileSync('zopflipng', ['-h'], { stdio: 'ignore' });
} catch {
  zopflipng = false;
  console.warn('stage-assets: no zopflipng (apt-get install zopfli); the larger PNGs stay as optipng left them');
}
// zopflipng is slow: only files over this size are worth it.
const ZOPFLI_FROM = 32 * 1024;

// Runs zopflipng on `files`, a few at a time; zopflipng keeps a file only when its copy is smaller.
function squeeze(files) {
  const queue = files.slice();
  const one = () => {
    const f = queue.shift();
    if (!f) {
      return Promise.resolve();
    }
    return new Promise((resolve, reject) => {
      execFile('zopflipng', ['-y', '--iterations=3', f, f], (err) => (err ? reject(new Error(f + ': ' + err.message)) : resolve()));
    }).then(one);
  };
  return Promise.all([one(), one(), one(), one()]);
}

async function main() {
const wanted = new Set(walk(source));
const changed = [];
for (const rel of wanted) {
  const from = path.join(source, rel);
  const to = path.join(staged, rel);
  const src = fs.statSync(from);
  // The copy takes the source's modification time, which tells an unchanged file on the next run.
  // (to within a millisecond: the copy's time is set with less precision than the file system keeps).
  if (fs.existsSync(to) && Math.abs(fs.statSync(to).mtimeMs - src.mtimeMs) < 1) {
    continue;
  }
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(from, to);
  changed.push(rel);
}
const pngs = changed.filter((f) => f.endsWith('.png')).map((f) => path.join(staged, f));
if (optipng && pngs.length) {
  execFileSync('optipng', ['-quiet', '-o2', ...pngs], { stdio: 'inherit' });
}
if (zopflipng) {
  await squeeze(pngs.filter((f) => fs.statSync(f).size > ZOPFLI_FROM));
}
for (const rel of changed) {
  const t = fs.statSync(path.join(source, rel)).mtimeMs / 1000;
  fs.utimesSync(path.join(staged, rel), t, t);
}
if (fs.existsSync(staged)) {
  for (const rel of walk(staged)) {
    if (!wanted.has(rel)) {
      fs.rmSync(path.join(staged, rel));
    }
  }
}
// The stamp moves only when something changed, so the link that depends on it runs only then.
if (changed.length || !fs.existsSync(stamp)) {
  fs.writeFileSync(stamp, changed.length + ' files staged\n');
}
console.log('stage-assets: ' + changed.length + ' of ' + wanted.size + ' files staged' +
  (optipng ? ' (PNGs through optipng' + (zopflipng ? ' and zopflipng)' : ')') : ''));
}

main().catch((e) => {
  console.error('stage-assets: ' + e.message);
  process.exit(1);
});
