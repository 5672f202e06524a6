// A link is outside input: the page's own states and the command line's
// number forms are taken, and every other part is named as not taken.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { formatLink, parseLink as parseWith } from '../../web/page_link.js';
import { loadCore } from './load_core.mjs';

// The family names and list decimals as the page gets them: from its core
// (KARVON_WEB_BUILD names the folder the page was built into).
const facts = (await loadCore(process.env.KARVON_WEB_BUILD ?? 'build-web')).texts();
const parseLink = (hash) => parseWith(hash, facts);

test('a written link reads back as the same state', () => {
  const states = [
    { family: 'karvon', integerOnly: true, osc: '16.0000', bus: '40.00000' },
    { family: 'dorna', integerOnly: false, osc: '14.7456', bus: '0.50000' },
    { family: 'dorna', integerOnly: true, osc: '1.0000', bus: '' },
    { family: 'karvon', integerOnly: false, osc: '', bus: '' },
  ];
  for (const state of states) assert.deepEqual(parseLink(formatLink(state)), { state, problems: [] });
  assert.equal(formatLink(states[0]), '#family=karvon&osc=16.0000&bus=40.00000');
});

test('the command line number forms read as the list texts', () => {
  const cases = [
    ['#family=karvon&osc=16&bus=40', '16.0000', '40.00000'],
    ['#family=karvon&osc=016.&bus=0.5', '16.0000', '0.50000'],
    ['#family=karvon&osc=6.354&bus=13.3333300', '6.3540', '13.33333'],
  ];
  for (const [hash, osc, bus] of cases)
    assert.deepEqual(parseLink(hash), { state: { family: 'karvon', integerOnly: true, osc, bus }, problems: [] }, hash);
});

test('each part not taken is named', () => {
  const karvon = (osc = '', bus = '') => ({ family: 'karvon', integerOnly: true, osc, bus });
  const cases = [
    ['', null, []],
    ['#family=Karvon&osc=16.0000', null, ['family "Karvon" is not karvon or dorna']],
    ['#family=x&osc=abc', null, ['family "x" is not karvon or dorna']],
    ['#osc=16.0000&bus=40.00000', null, ['it names no family (karvon or dorna)']],
    ['#family=karvon&osc=abc', karvon(), ['osc "abc" is not an oscillator frequency in MHz (such as 16 or 16.0000)']],
    ['#family=karvon&osc=1e40', karvon(), ['osc "1e40" is not an oscillator frequency in MHz (such as 16 or 16.0000)']],
    ['#family=karvon&osc=16.00001', karvon(), ['osc "16.00001" is not an oscillator frequency in MHz (such as 16 or 16.0000)']],
    ['#family=karvon&osc=16,0000&bus=40', karvon(),
      ['osc "16,0000" is not an oscillator frequency in MHz (such as 16 or 16.0000)']],
    ['#family=karvon&osc=16&bus=4e1', karvon('16.0000'), ['bus "4e1" is not a bus frequency in MHz (such as 40 or 40.00000)']],
    ['#family=karvon&osc=%3Cscript%3Ealert(1)%3C%2Fscript%3E', karvon(),
      ['osc "<script>alert(1)</script…" is not an oscillator frequency in MHz (such as 16 or 16.0000)']],
    ['#family=dorna&list=anything&osc=8', { family: 'dorna', integerOnly: true, osc: '8.0000', bus: '' },
      ['list "anything" is not catalogue']],
    ['#family=karvon&bus=40.00000', karvon(), ['bus needs an oscillator (osc) before it']],
    ['#family=karvon&fosc=16', karvon(), ['"fosc" is not a part of a link (family, list, osc, bus)']],
  ];
  for (const [hash, state, problems] of cases) assert.deepEqual(parseLink(hash), { state, problems }, hash);
});
