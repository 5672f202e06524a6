// The calculator page: the window's controls and behaviour on the core in a worker.
import { CoreClient } from './core_client.js';
import { drawChipPicture } from './chip_picture.js';
import { NoticeArea } from './notices.js';
import { formatLink, parseLink } from './page_link.js';
import { PickList } from './pick_list.js';
import { loadUserOscFile, saveUserOscFile, withoutRecord } from './user_oscillators.js';

const $ = (id) => document.getElementById(id);

// The single-file build carries the worker's source in the page, as a file
// opened from disk may not load another; there the worker is a classic
// script, which Chromium starts from a blob where it refuses a module.
function newWorker() {
  const inlined = document.getElementById('WorkerSource');
  if (!inlined) return new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
  return new Worker(URL.createObjectURL(new Blob([inlined.textContent], { type: 'text/javascript' })));
}

const core = new CoreClient(newWorker());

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
};

// Each message stands beside the controls that gave it.
const notices = {
  pick: new NoticeArea($('notices')),
  tools: new NoticeArea($('toolNotices')),
  find: new NoticeArea($('findNotices')),
  user: new NoticeArea($('userNotices')),
};

const page = {
  family: 'karvon',
  integerOnly: true,
  // The list is built from the values held when the page was loaded, as the
  // desktop program lists those of myosc.cfg read at its start.
  listedUser: [],
  oscItems: [],
  findItems: [],     // what a find over the list sweeps: its items, each text once
  keepLink: false,   // a link that could not be followed stays in the address until the user acts
  finder: null,      // the worker that runs finds, so that a find never holds up a pick
  findSerial: 0,
  userOscCapacity: 0,  // how many values myosc.cfg holds: the core's limit, told at the start
  linkFacts: null,     // the family names and list decimals a link is read by, told at the start
  newOscKeys: {},      // each key the add-oscillator edit takes and what it types, told at the start
};

// ---- messages ----

// One polite announcement per action; the message boxes beside the controls are not live.
function announce(texts) {
  $('Announcer').textContent = texts.filter(Boolean).join('. ');
}

function tell(area, text, kind = 'message') {
  area.show(text, kind);
  if (kind !== 'error') announce([text]);
}

const reportError = (error) => notices.pick.show(error.message ?? String(error), 'error');

// ---- the window: the core's model, drawn ----

// Appended in order, nothing chosen.
function fillList(list, texts) { list.setItems(texts); }

function setFdivWarning(on) {
  ui.fdiv.classList.toggle('warning', on);
  ui.fdivState.textContent = on ? 'warning: outside the flash clock range' : '';
}

function updateLink() {
  if (page.keepLink) return;
  history.replaceState(null, '', formatLink({
    family: page.family,
    integerOnly: page.integerOnly,
    osc: ui.crystals.value,
    bus: ui.copy.disabled ? '' : ui.bus.value,
  }));
}

async function oscillatorItems(integerOnly) {
  return core.call('oscillators', { family: page.family, integerOnly, user: page.listedUser });
}

// Draws the parts an answer of the model says changed, then its messages in
// order and its error; answers come in the order the actions went.
function draw(change) {
  if ('family' in change) {
    page.family = change.family;
    ui[change.family].checked = true;
    ui.imageKarvon.hidden = change.family !== 'karvon';
    ui.imageDorna.hidden = change.family !== 'dorna';
  }
  if ('integerOnly' in change) {
    page.integerOnly = change.integerOnly;
    ui.integer.checked = change.integerOnly;
  }
  if ('busItems' in change) fillList(ui.bus, change.busItems);
  if ('oscItems' in change) {
    page.oscItems = change.oscItems;
    fillList(ui.crystals, change.oscItems);
  }
  if ('chosenOsc' in change) ui.crystals.selectedIndex = change.chosenOsc;
  if ('chosenBus' in change) ui.bus.selectedIndex = change.chosenBus;
  if ('results' in change) {
    change.results.forEach((text, k) => { ui.results[k].value = text; });
    ui.copy.disabled = !change.resultsOnView;
  }
  if ('fdivWarning' in change) setFdivWarning(change.fdivWarning);
  for (const { text, kind } of change.messages) notices.pick.show(text, kind);
  if (change.error) notices.pick.show(change.error, 'error');
  if ('busItems' in change && change.chosenOsc >= 0 && !change.error)
    announce([`${change.busItems.length} bus frequencies`, ...change.messages.map((m) => m.text)]);
  else if (change.resultsOnView && 'results' in change)
    announce([`SYNR ${change.results[0]}, REFDV ${change.results[1]}, POSTDIV ${change.results[2]}, ` +
      `VCO ${change.results[3]} MHz, REFCLK ${change.results[4]} MHz, lock time ${change.results[5]} ` +
      `microseconds, FDIV ${change.results[6]}`, ...change.messages.map((m) => m.text)]);
  updateLink();
  document.body.dataset.answers = Number(document.body.dataset.answers ?? 0) + 1;
  return change;
}

// A new oscillator list comes with the items a find over it sweeps, before it is drawn.
async function act(op, args) {
  const change = await core.call(op, args);
  if ('oscItems' in change) {
    page.findItems = await core.call('findItems', {
      family: change.family ?? page.family, integerOnly: change.integerOnly ?? page.integerOnly, user: page.listedUser,
    });
  }
  return draw(change);
}

// False when the choice stopped on an error.
async function chooseOscillator() {
  const started = performance.now();
  ui.bus.element.setAttribute('aria-busy', 'true');
  const change = await act('pickOscillator', { index: ui.crystals.selectedIndex });
  ui.bus.element.removeAttribute('aria-busy');
  if (!change.unchanged) {
    document.body.dataset.fillMs = (performance.now() - started).toFixed(1);
    document.body.dataset.workerMs = change.workerMs.toFixed(1);
  }
  return !change.error;
}

const chooseBus = () => act('pickBus', { index: ui.bus.selectedIndex });

// False for a name the core refuses.
const switchFamily = async (family) => !(await act('pickFamily', { family })).error;

const toggleIntegerOnly = () => act('switchIntegerOnly');

// Picks an item by its text, as a user would; false when the list lacks it.
function pick(list, text) {
  const index = list.items.indexOf(text);
  if (index < 0) return false;
  list.selectedIndex = index;
  return true;
}

// Shows a state that a link or a find row asks for; false when some of it is not in the lists.
async function showResult(state) {
  if (!(await switchFamily(state.family))) return false;
  if (state.integerOnly !== page.integerOnly) await toggleIntegerOnly();
  if (!state.osc) return true;
  // An oscillator of the catalogue list switches to that list.
  if (!ui.crystals.items.includes(state.osc) && page.integerOnly &&
      (await oscillatorItems(false)).includes(state.osc))
    await toggleIntegerOnly();
  if (!pick(ui.crystals, state.osc)) {
    notices.pick.show(`Oscillator ${state.osc} MHz is not in the list`, 'error');
    return false;
  }
  if (!(await chooseOscillator()) || !state.bus) return true;
  if (!pick(ui.bus, state.bus)) {
    notices.pick.show(`Bus frequency ${state.bus} MHz is not in the list`, 'error');
    return false;
  }
  await chooseBus();
  return true;
}

async function followLink(hash) {
  const { state, problems } = parseLink(hash, page.linkFacts);
  if (problems.length) notices.pick.show(`This link was not taken whole: ${problems.join('; ')}.`, 'error');
  // The address keeps a link the page could not follow, for the user to see and mend.
  page.keepLink = true;
  const followed = state ? await showResult(state) : true;
  page.keepLink = problems.length > 0 || !followed;
  updateLink();
}

// ---- the clipboard ----

async function writeClipboard(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    // Without clipboard permission: a selected copy in a text area.
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    document.body.append(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    if (!copied) notices.tools.show('The browser refused the clipboard', 'error');
    return copied;
  }
}

async function copyFragment() {
  const { clipboard } = await core.call('copyResults');
  if (clipboard !== undefined && (await writeClipboard(clipboard)))
    tell(notices.tools, `C settings for ${ui.bus.value} MHz copied`);
}

async function copyLink() {
  if (await writeClipboard(location.href)) tell(notices.tools, 'Link to this page copied');
}

// ---- add-oscillator dialog ----

// The dialog model's key filter, as the core listed it at the start.
function filterNewOscKey(event) {
  if (event.ctrlKey || event.metaKey || event.altKey || event.key.length !== 1) return;
  const typed = page.newOscKeys[event.key];
  if (typed === event.key) return;
  event.preventDefault();
  if (typed !== undefined) document.execCommand('insertText', false, typed);
}

function openNewOscDialog() {
  $('NewOscError').hidden = true;
  $('NewOscForm').showModal();
  $('NewOscEdit').select();
}

// OK: a text that cannot be read keeps the dialog open with the focus in the
// edit, as the window does; a value checked and refused or added closes it.
async function submitNewOsc(event) {
  if (event.submitter?.value !== 'ok') return;
  event.preventDefault();
  const edit = $('NewOscEdit');
  const result = await core.call('addUserOscillator', {
    text: edit.value, loaded: page.listedUser, file: loadUserOscFile(),
  });
  edit.value = result.editText;
  if (result.error) {
    $('NewOscError').textContent = result.error;
    $('NewOscError').hidden = false;
    edit.focus();
    return;
  }
  $('NewOscForm').close();
  if (result.added) saveUserOscFile(result.file);
  tell(notices.pick, result.message);
  await showUserOscillators();
}

// ---- the user's oscillators in and out of myosc.cfg ----

async function showUserOscillators() {
  const held = await core.call('userOscValues', { file: loadUserOscFile() });
  $('UserOscCount').textContent = held.length ? `${held.length} of ${page.userOscCapacity} records:` : 'None yet.';
  $('UserOscList').replaceChildren(...held.map((value, index) => {
    const text = `${+value.toPrecision(7)} MHz`;
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.className = 'remove';
    remove.textContent = 'Remove';
    remove.setAttribute('aria-label', `Remove ${text}`);
    remove.addEventListener('click', guarded(() => removeUserOscillator(index, text)));
    const item = document.createElement('li');
    item.append(`${text} `, remove);
    return item;
  }));
  $('ExportButton').disabled = held.length === 0;
  $('ClearButton').disabled = held.length === 0;
  return held;
}

// Removing and importing are the user's own steps, not the dialog's: the list shows their values at once.
async function userOscillatorsChanged() {
  page.listedUser = await showUserOscillators();
  await act('takeUserOscillators', { user: page.listedUser });
}

async function removeUserOscillator(index, text) {
  saveUserOscFile(withoutRecord(loadUserOscFile(), index));
  tell(notices.user, `${text} removed`);
  await userOscillatorsChanged();
}

function askToClear() {
  const count = page.listedUser.length;
  $('ClearText').textContent = `${count === 1 ? 'One frequency' : `${count} frequencies`} will be removed ` +
    'from this browser. Export myosc.cfg first to keep a copy.';
  $('ClearBox').returnValue = '';
  $('ClearBox').showModal();
}

async function clearUserOscillators() {
  if ($('ClearBox').returnValue !== 'ok') return;
  saveUserOscFile(new Uint8Array());
  tell(notices.user, 'All your oscillators removed');
  await userOscillatorsChanged();
}

async function importFile(file) {
  const imported = new Uint8Array(await file.arrayBuffer());
  const result = await core.call('importUserOscFile', { file: loadUserOscFile(), imported });
  if (result.error) {
    notices.user.show(`${file.name} is not a myosc.cfg file: ${result.error}`, 'error');
    return;
  }
  saveUserOscFile(result.file);
  const lines = [`${file.name}: ${result.added} of ${result.added + result.refused.length} values added`];
  for (const { value, message } of result.refused) lines.push(`${+value.toPrecision(7)} MHz: ${message}`);
  tell(notices.user, lines.join('\n'));
  await userOscillatorsChanged();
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

async function showFoundRow(row) {
  $('FindResults').scrollLeft = 0;
  await showResult({ ...page, osc: row.osc, bus: row.bus });
  $('frequency').scrollIntoView({ block: 'start' });
}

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
    for (const [key, title] of FindColumns) {
      const cell = tr.insertCell();
      cell.textContent = row[key];
      cell.dataset.label = title;  // the column's title where narrow screens stack a row
      if (key === 'fdiv' && row.fdivWarning) cell.className = 'warning';
    }
    const show = document.createElement('button');
    show.type = 'button';
    show.textContent = 'Show';
    show.setAttribute('aria-label', `Show ${row.bus} MHz from oscillator ${row.osc}`);
    show.addEventListener('click', guarded(() => showFoundRow(row)));
    tr.insertCell().append(show);
  }
  $('FindResults').replaceChildren(table);
}

function showFindProgress({ done, total }) {
  $('FindProgress').max = total;
  $('FindProgress').value = done;
  $('FindCountDone').textContent = `${done} of ${total} oscillators searched`;
}

// Runs in its own worker, so that picks go on meanwhile; a new find stops the one under way.
async function find(event) {
  event.preventDefault();
  const target = $('FindTarget').value.replace(',', '.');
  const one = $('FindOne').checked;
  if (one && ui.crystals.selectedIndex < 0) {
    notices.find.show('Choose an oscillator first, or search the whole list', 'error');
    return;
  }
  const items = one ? [ui.crystals.value] : page.findItems;
  const serial = ++page.findSerial;
  if (page.finder?.busy) {
    page.finder.terminate();
    page.finder = null;
  }
  page.finder ??= new CoreClient(newWorker());
  const finder = page.finder;
  const started = performance.now();
  showFindProgress({ done: 0, total: items.length });
  $('FindStatus').hidden = false;
  try {
    const found = await finder.call('find', {
      family: page.family, target, items, count: Number($('FindCount').value) || 10,
    }, showFindProgress);
    if (found.error) {
      notices.find.show(found.error, 'error');
      return;
    }
    for (const message of found.messages) notices.find.show(message);
    showFound(found.rows);
    announce([`${found.rows.length} nearest bus frequencies found`, ...found.messages]);
    document.body.dataset.findMs = (performance.now() - started).toFixed(1);
  } catch (error) {
    if (error.name !== 'CancelledError') throw error;
  } finally {
    if (serial === page.findSerial) $('FindStatus').hidden = true;
  }
}

// ---- wiring ----

function guarded(handler) {
  return (event) => Promise.resolve(handler(event)).catch(reportError);
}

// What the user does replaces a link the page could not follow.
function userAction(handler) {
  return guarded((event) => {
    page.keepLink = false;
    return handler(event);
  });
}

function wire() {
  ui.crystals.element.addEventListener('change', userAction(chooseOscillator));
  ui.bus.element.addEventListener('change', userAction(chooseBus));
  for (const label of document.querySelectorAll('label[data-for]'))
    label.addEventListener('click', () => $(label.dataset.for).focus());
  ui.integer.addEventListener('change', userAction(toggleIntegerOnly));
  for (const radio of [ui.karvon, ui.dorna])
    radio.addEventListener('change', userAction(() => radio.checked && switchFamily(radio.value)));
  $('BitBtn1').addEventListener('click', () => $('AboutBox').showModal());
  $('NewOscButton').addEventListener('click', openNewOscDialog);
  $('NewOscEdit').addEventListener('keydown', filterNewOscKey);
  $('NewOscForm').addEventListener('submit', guarded(submitNewOsc));
  ui.copy.addEventListener('click', guarded(copyFragment));
  $('CopyLink').addEventListener('click', guarded(copyLink));
  document.addEventListener('keydown', (event) => {
    // Ctrl+C copies the fragment, as in the window, unless text is selected or typed.
    const typing = event.target.closest('input, textarea');
    if ((event.ctrlKey || event.metaKey) && event.key === 'c' && !ui.copy.disabled && !typing &&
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
  $('ClearButton').addEventListener('click', askToClear);
  $('ClearBox').addEventListener('close', guarded(clearUserOscillators));
  window.addEventListener('hashchange', guarded(() => followLink(location.hash)));
}

async function start() {
  drawChipPicture(ui.imageKarvon, 'Karvon', 8);
  drawChipPicture(ui.imageDorna, 'Dorna', 6);
  const texts = await core.call('texts');
  $('aboutCaption').textContent = texts.title;
  $('AboutText').textContent = texts.about;
  page.userOscCapacity = texts.userOscCapacity;
  page.linkFacts = texts;
  page.newOscKeys = texts.newOscKeys;
  $('NewOscEdit').maxLength = texts.newOscMaxLength;
  wire();
  page.listedUser = await showUserOscillators();
  const linked = location.hash;
  page.keepLink = true;  // until the link is followed
  await act('start', { user: page.listedUser });
  await followLink(linked);
  $('calculator').removeAttribute('aria-busy');
  document.body.dataset.ready = 'true';
  // Browsers offer service workers on https and localhost only; elsewhere the page simply needs the network to load.
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    await navigator.serviceWorker.register('service_worker.js').catch(() => {});
}

start().catch((error) => {
  reportError(error);
  document.body.dataset.ready = 'failed';
});
