// The state a link carries: #family=karvon&osc=16.0000&bus=40.00000, with
// list=catalogue when the oscillator is not a whole-MHz one. Numbers are read
// in the command line's forms too (osc=16, bus=40) and written as the lists
// show them. A link is outside input: what it gets wrong is told, not guessed.
// The family names and the lists' decimals are the core's (its texts call):
// parseLink takes them as `facts` { families, oscDecimals, busDecimals }.
const Keys = ['family', 'list', 'osc', 'bus'];
const ShownChars = 24;

export function formatLink({ family, integerOnly, osc, bus }) {
  const params = new URLSearchParams({ family });
  if (!integerOnly) params.set('list', 'catalogue');
  if (osc) params.set('osc', osc);
  if (osc && bus) params.set('bus', bus);
  return `#${params}`;
}

// A plain decimal number in MHz as a list item writes it, with the given
// number of decimals; null when it is not one (more decimals than zeros to drop included).
function listText(text, decimals) {
  const match = /^(\d{1,3})(?:\.(\d*))?$/.exec(text);
  if (!match) return null;
  const fraction = (match[2] ?? '').padEnd(decimals, '0');
  if (/[^0]/.test(fraction.slice(decimals))) return null;
  return `${Number(match[1])}.${fraction.slice(0, decimals)}`;
}

function shown(text) {
  return JSON.stringify(text.length > ShownChars ? `${text.slice(0, ShownChars)}…` : text);
}

// { state, problems }: state is null when the link names no family it can
// use; problems say, in the link's own terms, each part that was not taken.
export function parseLink(hash, { families, oscDecimals, busDecimals }) {
  const named = families.join(' or ');
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const problems = [];
  for (const key of new Set(params.keys()))
    if (!Keys.includes(key)) problems.push(`${shown(key)} is not a part of a link (${Keys.join(', ')})`);
  const family = params.get('family');
  if (family === null) {
    if ([...params.keys()].length) problems.push(`it names no family (${named})`);
    return { state: null, problems };
  }
  if (!families.includes(family)) {
    problems.push(`family ${shown(family)} is not ${named}`);
    return { state: null, problems };
  }
  const list = params.get('list');
  if (list !== null && list !== 'catalogue') problems.push(`list ${shown(list)} is not catalogue`);
  const state = { family, integerOnly: list !== 'catalogue', osc: '', bus: '' };
  const osc = params.get('osc');
  const bus = params.get('bus');
  if (osc !== null) {
    state.osc = listText(osc, oscDecimals) ?? '';
    if (!state.osc)
      problems.push(`osc ${shown(osc)} is not an oscillator frequency in MHz (such as 16 or ${listText('16', oscDecimals)})`);
  }
  if (bus !== null) {
    state.bus = state.osc ? listText(bus, busDecimals) ?? '' : '';
    if (!state.osc && osc === null) problems.push('bus needs an oscillator (osc) before it');
    else if (state.osc && !state.bus)
      problems.push(`bus ${shown(bus)} is not a bus frequency in MHz (such as 40 or ${listText('40', busDecimals)})`);
  }
  return { state, problems };
}
