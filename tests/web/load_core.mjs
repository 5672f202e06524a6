// The page's WebAssembly module under node. It is built for the browser and
// node alike; its node branch expects CommonJS names, and the wasm is handed
// over rather than fetched.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

export async function loadCore(buildDir) {
  const moduleDir = path.resolve(buildDir);
  globalThis.require = createRequire(path.join(moduleDir, 'karvon-core.mjs'));
  globalThis.__dirname = moduleDir;
  const { default: KarvonCore } = await import(path.join(moduleDir, 'karvon-core.mjs'));
  return KarvonCore({ wasmBinary: readFileSync(path.join(moduleDir, 'karvon-core.wasm')) });
}
