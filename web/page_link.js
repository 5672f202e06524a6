// The state a link carries: #family=karvon&osc=16.0000&bus=40.00000, with
// list=catalogue when the oscillator is not a whole-MHz one.
const Families = ['karvon', 'dorna'];
const ItemText = /^\d{1,3}\.\d{4}$/;
const BusText = /^\d{1,3}\.\d{5}$/;

export function formatLink({ family, integerOnly, osc, bus }) {
  const params = new URLSearchParams({ family });
  if (!integerOnly) params.set('list', 'catalogue');
  if (osc) params.set('osc', osc);
  if (osc && bus) params.set('bus', bus);
  return `#${params}`;
}

// What a link asks for; a part that does not read as the page writes it is dropped.
export function parseLink(hash) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const family = params.get('family');
  if (!Families.includes(family)) return null;
  const state = { family, integerOnly: params.get('list') !== 'catalogue', osc: '', bus: '' };
  const osc = params.get('osc') ?? '';
  if (ItemText.test(osc)) {
    state.osc = osc;
    const bus = params.get('bus') ?? '';
    if (BusText.test(bus)) state.bus = bus;
  }
  return state;
}
