// The user's own oscillator frequencies, kept in the browser as myosc.cfg keeps
// them on the desktop: 32-bit values in MHz, oldest first, at most 100.
export const UserOscCapacity = 100;
const StorageKey = 'karvon.myosc';

export function loadUserOscillators(storage = localStorage) {
  try {
    const stored = JSON.parse(storage.getItem(StorageKey) ?? '[]');
    if (!Array.isArray(stored)) return [];
    return stored.filter((v) => typeof v === 'number' && v > 0).map(Math.fround).slice(0, UserOscCapacity);
  } catch {
    return [];  // unreadable: as a missing myosc.cfg, an empty list
  }
}

export function saveUserOscillators(values, storage = localStorage) {
  storage.setItem(StorageKey, JSON.stringify(values.map(Math.fround)));
}

// Adds the file's values that are not held yet, in file order, until the list
// is full. A value not above zero would end the desktop's list: it is left out.
export function mergeImported(held, imported) {
  const merged = [...held];
  const counts = { added: 0, known: 0, notFrequency: 0, noRoom: 0 };
  for (const value of imported) {
    if (!(value > 0)) counts.notFrequency++;
    else if (merged.includes(value)) counts.known++;
    else if (merged.length >= UserOscCapacity) counts.noRoom++;
    else {
      merged.push(value);
      counts.added++;
    }
  }
  return { merged, counts };
}
