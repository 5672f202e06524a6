// The page's WebAssembly module under node: every item of the four oscillator
// lists picked in the window's model as the page picks it, every bus entry's results as a pick
// shows them, written as `karvon-calc-cli table --format tsv` writes them, and
// compared byte for byte with the native program's tables.
//
// Usage: node core_check.mjs BUILD_WEB_DIR NATIVE_TABLES OUT_TABLES
//   NATIVE_TABLES: for each item, "== family item" and its table, in list order.
import { readFileSync, writeFileSync } from 'node:fs';
import { loadCore } from './load_core.mjs';

const [buildDir, nativeFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: node core_check.mjs BUILD_WEB_DIR NATIVE_TABLES OUT_TABLES');
  process.exit(2);
}

const core = await loadCore(buildDir);

const Columns = ['index', 'bus', 'bits', 'synr', 'refdv', 'postdiv', 'SYNR', 'REFDV', 'POSTDIV', 'VCO', 'REFCLK',
  'LOCK', 'FDIV', 'warning'];
const floatBits = new DataView(new ArrayBuffer(4));

function bitsText(value) {
  floatBits.setFloat32(0, value);
  return floatBits.getUint32(0).toString(16).toUpperCase().padStart(8, '0');
}

function tableText(window, position, item) {
  const choice = window.pickOscillator(position);
  if (choice.error) throw new Error(`${item}: ${choice.error}`);
  const lines = [Columns.join('\t')];
  choice.busItems.forEach((bus, k) => {
    const s = window.entry(k);
    lines.push([k, bus, bitsText(s.busFreq), s.synr, s.refdv, s.postdiv, s.syn, s.ref, s.post, s.vco, s.refclk,
      s.lock, s.fdiv, s.flashClock].join('\t'));
  });
  return { text: `${lines.join('\n')}\n`, entries: choice.busItems.length };
}

const started = performance.now();
const parts = [];
let items = 0;
let entries = 0;
for (const family of ['karvon', 'dorna']) {
  for (const integerOnly of [true, false]) {
    const window = new core.Window([]);
    window.pickFamily(family);
    if (!integerOnly) window.switchIntegerOnly();
    for (const [position, item] of window.view().oscItems.entries()) {
      const table = tableText(window, position, item);
      parts.push(`== ${family} ${item}\n${table.text}`);
      items++;
      entries += table.entries;
    }
    window.delete();
  }
}
const ours = Buffer.from(parts.join(''));
writeFileSync(outFile, ours);
const native = readFileSync(nativeFile);

let differing = Math.abs(native.length - ours.length);
let first = -1;
for (let i = 0; i < Math.min(native.length, ours.length); ++i) {
  if (native[i] !== ours[i]) {
    differing++;
    if (first < 0) first = i;
  }
}
const seconds = ((performance.now() - started) / 1000).toFixed(1);
console.log(`${items} items, ${entries} bus entries, ${ours.length} bytes in ${seconds} s: ` +
  `${differing} differing bytes against the native tables`);
if (differing > 0) {
  const at = first >= 0 ? first : Math.min(native.length, ours.length);
  const lineStart = (buffer) => buffer.lastIndexOf(10, at - 1) + 1;
  const lineOf = (buffer) => buffer.subarray(lineStart(buffer), buffer.indexOf(10, at) + 1 || undefined).toString();
  console.log(`first difference at byte ${at}:\n  native: ${lineOf(native)}  wasm:   ${lineOf(ours)}`);
}
const expectedItems = 528;
if (items !== expectedItems) console.log(`expected ${expectedItems} items, found ${items}`);
process.exit(differing === 0 && items === expectedItems ? 0 : 1);
