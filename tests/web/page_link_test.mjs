// A link is outside input: only the states the page itself writes are taken.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { formatLink, parseLink } from '../../web/page_link.js';

test('a written link reads back as the same state', () => {
  const states = [
    { family: 'karvon', integerOnly: true, osc: '16.0000', bus: '40.00000' },
    { family: 'dorna', integerOnly: false, osc: '14.7456', bus: '0.50000' },
    { family: 'dorna', integerOnly: true, osc: '1.0000', bus: '' },
    { family: 'karvon', integerOnly: false, osc: '', bus: '' },
  ];
  for (const state of states) assert.deepEqual(parseLink(formatLink(state)), state);
  assert.equal(formatLink(states[0]), '#family=karvon&osc=16.0000&bus=40.00000');
});

test('parts the page does not write are dropped', () => {
  const cases = [
    ['', null],
    ['#family=Karvon&osc=16.0000', null],
    ['#family=avr&osc=16.0000', null],
    ['#osc=16.0000&bus=40.00000', null],
    ['#family=karvon&osc=16&bus=40.00000', { family: 'karvon', integerOnly: true, osc: '', bus: '' }],
    ['#family=karvon&osc=16,0000&bus=40.00000', { family: 'karvon', integerOnly: true, osc: '', bus: '' }],
    ['#family=karvon&osc=16.0000&bus=40', { family: 'karvon', integerOnly: true, osc: '16.0000', bus: '' }],
    ['#family=karvon&osc=16.0000%3Cb%3E&bus=1.00000', { family: 'karvon', integerOnly: true, osc: '', bus: '' }],
    ['#family=dorna&list=anything&osc=8.0000', { family: 'dorna', integerOnly: true, osc: '8.0000', bus: '' }],
    ['#family=karvon&bus=40.00000', { family: 'karvon', integerOnly: true, osc: '', bus: '' }],
  ];
  for (const [hash, state] of cases) assert.deepEqual(parseLink(hash), state, hash);
});
