// File helpers the page's build scripts share.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// Every file below `dir`, as sorted paths relative to it with "/" between folders.
function walk(dir, prefix = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
    const rel = prefix ? prefix + '/' + e.name : e.name;
    out.push(...(e.isDirectory() ? walk(dir, rel) : [rel]));
  }
  return out.sort();
}

module.exports = { walk };
