"""Times the page's pick of Karvon 50.0000, after a pick of 49.0000 (the page
answers only a change), until the bus list holds every entry: five times, the
best and the median, with the choice inside the worker alone and the machine's
load average beside them.

Usage: page_fill_timing.py BUILD_DIR
"""
import os
import pathlib
import shutil
import statistics
import sys
import tempfile

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / 'tests' / 'web'))
from page_browser import start_chromium, start_server  # noqa: E402

REPEATS = 5

# The page writes both figures once the list is filled: fillMs from the pick, workerMs for the choice alone.
PICK = '''
delete document.body.dataset.fillMs;
const list = document.getElementById("CBoxCrystals").pickList;
list.pick(list.items.indexOf(arguments[0]));'''


def pick(driver, item):
    driver.execute_script(PICK, item)
    WebDriverWait(driver, 60).until(lambda d: d.execute_script('return document.body.dataset.fillMs'))
    return [float(driver.execute_script(f'return document.body.dataset.{key}')) for key in ('fillMs', 'workerMs')]


def main():
    server = start_server(pathlib.Path(sys.argv[1]).resolve())
    profile = tempfile.mkdtemp(prefix='karvon-web-bench-')
    driver = start_chromium(profile)
    try:
        driver.get(f'http://127.0.0.1:{server.server_port}/index.html')
        WebDriverWait(driver, 30).until(lambda d: d.execute_script('return document.body.dataset.ready') == 'true')
        pick(driver, '16.0000')  # the worker's first choice allocates its tables
        fills, choices = [], []
        for _ in range(REPEATS):
            pick(driver, '49.0000')
            fill, choice = pick(driver, '50.0000')
            fills.append(fill)
            choices.append(choice)
        entries = driver.execute_script('return document.getElementById("CBoxBus").pickList.items.length')
    finally:
        driver.quit()
        server.shutdown()
        server.server_close()
        shutil.rmtree(profile, ignore_errors=True)
    print(f'Karvon 50.0000, pick to the filled bus list of {entries} entries, headless Chromium (ms):')
    print(f'  pick to filled list: best {min(fills):.1f}, median {statistics.median(fills):.1f}, all {fills}')
    print(f'  choice in the worker: best {min(choices):.1f}, median {statistics.median(choices):.1f}, all {choices}')
    print('  load average: ' + ' '.join(f'{load:.1f}' for load in os.getloadavg()))


main()
