// Runs the core so that the page never waits on a calculation. Requests are
// answered in the order they come: { id, op, args } -> { id, result } or
// { id, error }; a find sends { id, progress } after each part of its list.
import KarvonCore from './karvon-core.mjs';

// Oscillators searched between two progress reports.
const FindPart = 8;

// The single-file build hands the module its bytes, as there is no file to
// fetch, and its own name for the file, as a blob's address has no folder.
const options = globalThis.KarvonWasmBinary
  ? { wasmBinary: globalThis.KarvonWasmBinary, locateFile: (name) => name } : {};

const ready = KarvonCore(options).then((core) => {
  const shown = new core.Calculator();   // the choice the page shows
  let shownFamily = '';

  const select = (family) => {
    if (family === shownFamily) return;
    const refused = shown.selectFamily(family);
    if (refused) throw new Error(refused.error);
    shownFamily = family;
  };

  return {
    texts: () => core.texts(),
    oscillators({ family, integerOnly, user }) {
      select(family);
      return shown.oscillators(integerOnly, user);
    },
    choose({ family, item }) {
      select(family);
      const start = performance.now();
      const result = shown.choose(item);
      result.workerMs = performance.now() - start;
      return result;
    },
    settings: ({ index }) => ({ ...shown.settings(index), fragment: shown.fragment(index) }),
    findItems: ({ family, integerOnly, user }) => core.findItems(family, !integerOnly, user),
    find({ family, target, items, count }, progress) {
      const search = new core.Find(family, target, count);
      try {
        for (let done = 0; done < items.length && !search.error();) {
          const part = items.slice(done, done + FindPart);
          search.add(part);
          done += part.length;
          progress({ done, total: items.length });
        }
        return search.result();
      } finally {
        search.delete();
      }
    },
    userOscValues: ({ file }) => core.userOscValues(file),
    addUserOscillator: ({ text, loaded, file }) => core.addUserOscillator(text, loaded, file),
    importUserOscFile: ({ file, imported }) => core.importUserOscFile(file, imported),
  };
});

self.onmessage = async ({ data: { id, op, args } }) => {
  try {
    const operations = await ready;
    const progress = (done) => self.postMessage({ id, progress: done });
    self.postMessage({ id, result: operations[op](args, progress) });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
