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
  let mainWindow = null;  // the main window's model, made at the page's start
  let finder = null;      // a find worker's, made at its first find

  return {
    texts: () => core.texts(),
    start({ user }) {
      mainWindow?.delete();
      mainWindow = new core.Window(user);
      return mainWindow.view();
    },
    pickFamily: ({ family }) => mainWindow.pickFamily(family),
    switchIntegerOnly: () => mainWindow.switchIntegerOnly(),
    pickOscillator({ index }) {
      const started = performance.now();
      const change = mainWindow.pickOscillator(index);
      change.workerMs = performance.now() - started;
      return change;
    },
    pickBus: ({ index }) => mainWindow.pickBus(index),
    copyResults: () => mainWindow.copyResults(),
    takeUserOscillators: ({ user }) => mainWindow.takeUserOscillators(user),
    oscillators: ({ family, integerOnly, user }) => core.oscillators(family, integerOnly, user),
    findItems: ({ family, integerOnly, user }) => core.findItems(family, !integerOnly, user),
    find({ family, target, items, count }, progress) {
      finder ??= new core.Finder();
      finder.start(family, target, count);
      for (let done = 0; done < items.length && !finder.error();) {
        const part = items.slice(done, done + FindPart);
        finder.add(part);
        done += part.length;
        progress({ done, total: items.length });
      }
      return finder.result();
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
