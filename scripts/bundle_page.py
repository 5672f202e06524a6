#!/usr/bin/env python3
"""Writes the single-file page: index.html with its style, its modules, its
worker and the WebAssembly module inside, so that it works opened from disk,
where a browser loads no other file.

Usage: bundle_page.py BUILD_DIR OUTPUT_HTML
"""
import base64
import pathlib
import re
import sys

IMPORT = re.compile(r"^import (?:\{([^}]*)\}|(\w+)) from '\./([^']+)';\n", re.M)
EXPORT = re.compile(r'^export (?:default )?(?:async )?(?:function|class|const|let)\s+(\w+)', re.M)
SERVED = re.compile(r'[ \t]*<!-- served.*?<!-- /served -->\n', re.S)


def module_order(folder, entry):
    """The page's modules, each after those it imports."""
    order = []

    def visit(name):
        if name in order:
            return
        for match in IMPORT.finditer((folder / name).read_text()):
            visit(match.group(3))
        order.append(name)

    visit(entry)
    return order


def wrapped_module(source):
    """A module as a function scope that hands on its exports, so that names
    private to two modules do not meet."""
    names = EXPORT.findall(source)
    body = IMPORT.sub('', source)
    body = re.sub(r'^export (?!default)', '', body, flags=re.M)
    if not names:
        return body
    return f'const {{ {", ".join(names)} }} = (() => {{\n{body}\nreturn {{ {", ".join(names)} }};\n}})();\n'


def page_script(folder):
    return ''.join(wrapped_module((folder / name).read_text()) for name in module_order(folder, 'page.js'))


def worker_script(folder):
    """The module and the worker in one classic script; the worker finds the
    module's bytes in KarvonWasmBinary instead of fetching its file."""
    wasm = base64.b64encode((folder / 'karvon-core.wasm').read_bytes()).decode('ascii')
    core = (folder / 'karvon-core.mjs').read_text()
    # A classic script: no export, and the worker's own address for the module's.
    core = re.sub(r'^export default KarvonCore;?\s*$', '', core, flags=re.M).replace('import.meta.url', 'self.location.href')
    worker = IMPORT.sub('', (folder / 'worker.js').read_text())
    return (f"globalThis.KarvonWasmBinary = Uint8Array.from(atob('{wasm}'), (c) => c.charCodeAt(0));\n"
            f'{core}\n{worker}')


def inline_script(text, attributes):
    # Inside a script element these would end it or change how it is read.
    for marker in ('</script', '<!--'):
        if marker in text.lower():
            sys.exit(f'bundle_page.py: a script holds "{marker}" and cannot be inlined')
    return f'<script {attributes}>\n{text}</script>\n'


def main():
    folder, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    html = SERVED.sub('', (folder / 'index.html').read_text())
    style = f'<style>\n{(folder / "page.css").read_text()}</style>\n'
    html = html.replace('<link rel="stylesheet" href="page.css">\n', style, 1)
    scripts = (inline_script(page_script(folder), 'type="module"') +
               inline_script(worker_script(folder), 'type="text/plain" id="WorkerSource"'))
    html = html.replace('</head>', scripts + '</head>', 1)
    output.write_text(html)


if __name__ == '__main__':
    main()
