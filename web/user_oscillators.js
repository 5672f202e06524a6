// The user's own oscillator frequencies, kept in the browser as the bytes of a
// myosc.cfg file (4-byte little-endian floats, oldest first), so that the page
// reads, checks and writes them with the desktop program's own code.
const StorageKey = 'karvon.myosc.cfg';
const RecordBytes = 4;

export function loadUserOscFile(storage = localStorage) {
  try {
    const text = atob(storage.getItem(StorageKey) ?? '');
    return Uint8Array.from(text, (c) => c.charCodeAt(0));
  } catch {
    return new Uint8Array();  // unreadable: as a missing myosc.cfg, no values
  }
}

export function saveUserOscFile(bytes, storage = localStorage) {
  storage.setItem(StorageKey, btoa(String.fromCharCode(...bytes)));
}

// The file without its record at index, the others in their order.
export function withoutRecord(bytes, index) {
  const start = index * RecordBytes;
  return Uint8Array.from([...bytes.subarray(0, start), ...bytes.subarray(start + RecordBytes)]);
}
