// Runs the core so that the page never waits on a calculation. Requests are
// answered in the order they come: { id, op, args } -> { id, result } or { id, error }.
import KarvonCore from './karvon-core.mjs';

const ready = KarvonCore().then((core) => {
  const shown = new core.Calculator();   // the choice the page shows
  const search = new core.Calculator();  // find sweeps, which leave the shown choice alone
  let shownFamily = '';

  const select = (calculator, family) => {
    if (calculator === shown && family === shownFamily) return;
    const refused = calculator.selectFamily(family);
    if (refused) throw new Error(refused.error);
    if (calculator === shown) shownFamily = family;
  };

  return {
    texts: () => core.texts(),
    oscillators({ family, integerOnly, user }) {
      select(shown, family);
      return shown.oscillators(integerOnly, user);
    },
    choose({ family, item }) {
      select(shown, family);
      const start = performance.now();
      const result = shown.choose(item);
      result.workerMs = performance.now() - start;
      return result;
    },
    settings: ({ index }) => ({ ...shown.settings(index), fragment: shown.fragment(index) }),
    find({ family, target, item, integerOnly, user, count }) {
      select(search, family);
      return search.find(target, item, !integerOnly, user, count);
    },
    userOscValues: ({ file }) => core.userOscValues(file),
    addUserOscillator: ({ text, loaded, file }) => core.addUserOscillator(text, loaded, file),
    importUserOscFile: ({ file, imported }) => core.importUserOscFile(file, imported),
  };
});

self.onmessage = async ({ data: { id, op, args } }) => {
  try {
    const operations = await ready;
    self.postMessage({ id, result: operations[op](args) });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
