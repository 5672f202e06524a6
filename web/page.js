// The calculator page: the window's controls and behaviour on the core in a worker.
import { CoreClient } from './core_client.js';
import { drawChipPicture } from './chip_picture.js';
import { formatLink, parseLink } from './page_link.js';
import { PickList } from './pick_list.js';
import { loadUserOscFile, saveUserOscFile } from './user_oscillators.js';

const $ = (id) => document.getElementById(id);
const core = new CoreClient(new URL('worker.js', import.meta.url));

const ui = {
  crystals: new PickList($('CBoxCrystals')),
  bus: new PickList($('CBoxBus')),
  integer: $('IntegerCheckBox'),
  karvon: $('RadioButtonKarvon'),
  dorna: $('RadioButtonDorna'),
  imageKarvon: $('ImageKarvon'),
  imageDorna: $('ImageDorna'),
  results: ['SynEdit', 'RefEdit', 'PostEdit', 'FvcoEdit', 'FrefEdit', 'LockTimeEdit', 'FdivEdit'].map($),
  fdiv: $('FdivEdit'),
  fdivState: $('fdivState'),
  copy: $('CopyC'),
  share: $('ShareLink'),
  notices: $('notices'),
};

const page = {
  family: 'karvon',
  integerOnly: true,
  // The list is built from the values held when the page was loaded, as the
  // desktop program lists those of myosc.cfg read at its start.
  listedUser: [],
  shown: null,       // { osc, bus, fragment } of the results on view
  choiceSerial: 0,   // answers of an older choice are dropped
};

// ---- messages: non-blocking notices with the window's texts ----

const MaxNotices = 6;

function notify(text, kind = 'message') {
  const notice = document.createElement('div');
  notice.className = `notice ${kind}`;
  notice.setAttribute('role', kind === 'error' ? 'alert' : 'status');
  const body = document.createElement('p');
  body.className = 'notice-text';
  body.textContent = text;
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'dismiss';
  close.setAttribute('aria-label', 'Dismiss message');
  close.textContent = '\u00d7';
  close.addEventListener('click', () => notice.remove());
  notice.append(body, close);
  ui.notices.prepend(notice);
  while (ui.notices.children.length > MaxNotices) ui.notices.lastElementChild.remove();
}

const reportError = (error) => notify(error.message ?? String(error), 'error');

// ---- lists and results ----

// Appended in order, nothing chosen.
function fillList(list, texts) { list.setItems(texts); }

function setFdivWarning(on) {
  ui.fdiv.classList.toggle('warning', on);
  ui.fdivState.textContent = on ? 'warning: outside the flash clock range' : '';
}

function emptyResultBoxes() {
  for (const box of ui.results) box.value = '';
  page.shown = null;
  ui.copy.disabled = true;
}

function clearResults() {
  page.choiceSerial++;
  fillList(ui.bus, []);
  fillList(ui.crystals, []);
  emptyResultBoxes();
  setFdivWarning(false);
}

function updateLink() {
  const hash = formatLink({
    family: page.family,
    integerOnly: page.integerOnly,
    osc: ui.crystals.selectedIndex >= 0 ? ui.crystals.value : '',
    bus: page.shown ? page.shown.bus : '',
  });
  history.replaceState(null, '', hash);
  ui.share.href = hash;
}

async function showCrystalList() {
  fillList(ui.crystals, await core.call('oscillators', {
    family: page.family, integerOnly: page.integerOnly, user: page.listedUser,
  }));
  updateLink();
}

async function chooseOscillator() {
  const serial = ++page.choiceSerial;
  const started = performance.now();
  fillList(ui.bus, []);
  setFdivWarning(false);
  emptyResultBoxes();
  ui.bus.element.setAttribute('aria-busy', 'true');
  const choice = await core.call('choose', { family: page.family, item: ui.crystals.value });
  if (serial !== page.choiceSerial) return false;
  ui.bus.element.removeAttribute('aria-busy');
  if (choice.error) {
    notify(choice.error, 'error');
    return false;
  }
  for (const message of choice.messages) notify(message);
  fillList(ui.bus, choice.buses);
  document.body.dataset.fillMs = (performance.now() - started).toFixed(1);
  document.body.dataset.workerMs = choice.workerMs.toFixed(1);
  updateLink();
  return true;
}

async function chooseBus() {
  const serial = page.choiceSerial;
  const osc = ui.crystals.value;
  const bus = ui.bus.value;
  const s = await core.call('settings', { index: ui.bus.selectedIndex });
  if (serial !== page.choiceSerial || s.error) return;
  const [syn, ref, post, vco, refclk, lock, fdiv] = ui.results;
  syn.value = s.syn;
  ref.value = s.ref;
  post.value = s.post;
  vco.value = s.vco;
  refclk.value = s.refclk;
  lock.value = s.lock;
  setFdivWarning(false);
  if (s.fdivWarning) {
    notify(s.fdivWarning, 'warning');
    setFdivWarning(true);
  }
  fdiv.value = s.fdiv;
  if (s.nvmNote) notify(s.nvmNote);
  page.shown = { osc, bus, fragment: s.fragment };
  ui.copy.disabled = false;
  updateLink();
}

async function switchFamily(family) {
  page.family = family;
  ui.imageKarvon.hidden = family !== 'karvon';
  ui.imageDorna.hidden = family !== 'dorna';
  clearResults();
  await showCrystalList();
}

async function toggleIntegerOnly() {
  clearResults();
  page.integerOnly = ui.integer.checked;
  await showCrystalList();
}

// Picks an item by its text, as a user would; false when the list lacks it.
function pick(list, text) {
  const index = list.items.indexOf(text);
  if (index < 0) return false;
  list.selectedIndex = index;
  return true;
}

async function showResult(state) {
  if (state.family !== page.family || state.integerOnly !== page.integerOnly) {
    page.family = state.family;
    page.integerOnly = state.integerOnly;
    ui[state.family].checked = true;
    ui.integer.checked = state.integerOnly;
    await switchFamily(state.family);
  }
  if (!state.osc) return;
  if (!pick(ui.crystals, state.osc)) {
    notify(`Oscillator ${state.osc} MHz is not in the list`, 'error');
    return;
  }
  if (!(await chooseOscillator()) || !state.bus) return;
  if (!pick(ui.bus, state.bus)) {
    notify(`Bus frequency ${state.bus} MHz is not in the list`, 'error');
    return;
  }
  await chooseBus();
}

// ---- copy the C fragment ----

async function copyFragment() {
  if (!page.shown) return;
  try {
    await navigator.clipboard.writeText(page.shown.fragment);
  } catch {
    // Without clipboard permission: a selected copy in a text area.
    const area = document.createElement('textarea');
    area.value = page.shown.fragment;
    area.setAttribute('readonly', '');
    document.body.append(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    if (!copied) {
      notify('The browser refused the clipboard', 'error');
      return;
    }
  }
  notify(`C settings for ${page.shown.bus} MHz copied`);
}

// ---- add-oscillator dialog ----

function filterNewOscKey(event) {
  if (event.ctrlKey || event.metaKey || event.altKey || event.key.length !== 1) return;
  if (event.key === ',' || event.key === '.') {
    // Both keys type the page's decimal separator.
    event.preventDefault();
    document.execCommand('insertText', false, '.');
  } else if (event.key < '0' || event.key > '9') {
    event.preventDefault();
  }
}

async function closeNewOscDialog() {
  const dialog = $('NewOscForm');
  if (dialog.returnValue !== 'ok') return;
  const edit = $('NewOscEdit');
  if (edit.value === '') edit.value = '0';
  const result = await core.call('addUserOscillator', {
    text: edit.value, loaded: page.listedUser, file: loadUserOscFile(),
  });
  if (result.error) {
    notify(result.error, 'error');
    return;
  }
  if (result.added) saveUserOscFile(result.file);
  notify(result.message);
  await showUserOscillators();
}

// ---- the user's oscillators in and out of myosc.cfg ----

async function showUserOscillators() {
  const held = await core.call('userOscValues', { file: loadUserOscFile() });
  $('UserOscList').textContent = held.length
    ? `${held.length} of 100 records: ${held.map((v) => `${+v.toPrecision(7)} MHz`).join(', ')}`
    : 'None yet.';
  $('ExportButton').disabled = held.length === 0;
  return held;
}

async function importFile(file) {
  const imported = new Uint8Array(await file.arrayBuffer());
  const result = await core.call('importUserOscFile', { file: loadUserOscFile(), imported });
  saveUserOscFile(result.file);
  const lines = [`${file.name}: ${result.added} of ${result.added + result.refused.length} values added`];
  for (const { value, message } of result.refused) lines.push(`${+value.toPrecision(7)} MHz: ${message}`);
  notify(lines.join('\n'));
  // An import is the user's own step, not the dialog's: its values are listed at once.
  page.listedUser = await showUserOscillators();
  if (!page.integerOnly) {
    clearResults();
    await showCrystalList();
  }
}

function exportFile() {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([loadUserOscFile()], { type: 'application/octet-stream' }));
  link.download = 'myosc.cfg';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// ---- find ----

const FindColumns = [
  ['osc', 'Osc. MHz'], ['bus', 'Bus MHz'], ['ppm', 'Error ppm'], ['syn', 'SYNR'], ['ref', 'REFDV'],
  ['post', 'POSTDIV'], ['vco', 'VCO MHz'], ['refclk', 'REFCLK MHz'], ['lock', 'Lock us'], ['fdiv', 'FDIV'],
];

function showFound(rows) {
  const table = document.createElement('table');
  table.createCaption().textContent = `${rows.length} nearest bus frequencies`;
  const head = table.createTHead().insertRow();
  for (const [, title] of [...FindColumns, [null, '']]) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = title;
    head.append(th);
  }
  const body = table.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const [key] of FindColumns) {
      const cell = tr.insertCell();
      cell.textContent = row[key];
      if (key === 'fdiv' && row.fdivWarning) cell.className = 'warning';
    }
    const show = document.createElement('button');
    show.type = 'button';
    show.textContent = 'Show';
    show.setAttribute('aria-label', `Show ${row.bus} MHz from oscillator ${row.osc}`);
    show.addEventListener('click', () => showResult({ ...page, osc: row.osc, bus: row.bus }).catch(reportError));
    tr.insertCell().append(show);
  }
  $('FindResults').replaceChildren(table);
}

async function find(event) {
  event.preventDefault();
  const target = $('FindTarget').value.replace(',', '.');
  const one = $('FindOne').checked;
  if (one && ui.crystals.selectedIndex < 0) {
    notify('Choose an oscillator first, or search the whole list', 'error');
    return;
  }
  $('FindButton').disabled = true;
  try {
    const found = await core.call('find', {
      family: page.family, target, item: one ? ui.crystals.value : '',
      integerOnly: page.integerOnly, user: page.listedUser, count: Number($('FindCount').value) || 10,
    });
    if (found.error) {
      notify(found.error, 'error');
      return;
    }
    for (const message of found.messages) notify(message);
    showFound(found.rows);
  } finally {
    $('FindButton').disabled = false;
  }
}

// ---- wiring ----

function wire() {
  const guarded = (handler) => (event) => Promise.resolve(handler(event)).catch(reportError);
  ui.crystals.element.addEventListener('change', guarded(chooseOscillator));
  ui.bus.element.addEventListener('change', guarded(chooseBus));
  for (const label of document.querySelectorAll('label[data-for]'))
    label.addEventListener('click', () => $(label.dataset.for).focus());
  ui.integer.addEventListener('change', guarded(toggleIntegerOnly));
  for (const radio of [ui.karvon, ui.dorna])
    radio.addEventListener('change', guarded(() => radio.checked && switchFamily(radio.value)));
  $('BitBtn1').addEventListener('click', () => $('AboutBox').showModal());
  $('NewOscButton').addEventListener('click', () => {
    $('NewOscForm').returnValue = '';
    $('NewOscForm').showModal();
    $('NewOscEdit').select();
  });
  $('NewOscEdit').addEventListener('keydown', filterNewOscKey);
  $('NewOscForm').addEventListener('close', guarded(closeNewOscDialog));
  ui.copy.addEventListener('click', guarded(copyFragment));
  document.addEventListener('keydown', (event) => {
    // Ctrl+C copies the fragment, as in the window, unless text is selected or typed.
    const typing = event.target.closest('input, textarea');
    if ((event.ctrlKey || event.metaKey) && event.key === 'c' && page.shown && !typing &&
        String(getSelection()).length === 0) {
      event.preventDefault();
      copyFragment().catch(reportError);
    }
  });
  $('FindForm').addEventListener('submit', guarded(find));
  $('ImportFile').addEventListener('change', guarded(async (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) await importFile(file);
  }));
  $('ExportButton').addEventListener('click', guarded(exportFile));
  window.addEventListener('hashchange', guarded(() => {
    const state = parseLink(location.hash);
    if (state) return showResult(state);
  }));
}

async function start() {
  drawChipPicture(ui.imageKarvon, 'Karvon', 8);
  drawChipPicture(ui.imageDorna, 'Dorna', 6);
  const texts = await core.call('texts');
  $('aboutCaption').textContent = texts.title;
  $('AboutText').textContent = texts.about;
  wire();
  page.listedUser = await showUserOscillators();
  const linked = parseLink(location.hash);  // read before the page writes its own state there
  await showCrystalList();
  if (linked) await showResult(linked);
  $('calculator').removeAttribute('aria-busy');
  document.body.dataset.ready = 'true';
  // Browsers offer service workers on https and localhost only; elsewhere the page simply needs the network to load.
  if ('serviceWorker' in navigator) await navigator.serviceWorker.register('service_worker.js').catch(() => {});
}

start().catch((error) => {
  reportError(error);
  document.body.dataset.ready = 'failed';
});
