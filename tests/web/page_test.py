"""Drives the built page in headless Chromium (Debian's chromium and
chromium-driver, through Selenium): the window's runs, the page's own tools,
the single-file page opened from disk, and screenshots for docs/.

Usage: page_test.py BUILD_DIR --cli KARVON_CALC_CLI [--screenshots DIR] [unittest arguments]
"""
import base64
import gzip
import json
import pathlib
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from page_browser import start_chromium, start_server

BUILD_DIR = pathlib.Path(sys.argv.pop(1)).resolve()
OPTIONS = {'--cli': None, '--screenshots': None, '--expected': None}
while sys.argv[1:2] and sys.argv[1] in OPTIONS:
    OPTIONS[sys.argv[1]] = pathlib.Path(sys.argv[2]).resolve()
    del sys.argv[1:3]
CLI = OPTIONS['--cli']
SCREENSHOTS = OPTIONS['--screenshots']
# What the window's model shows after each action of tests/web/window_sequence.txt (tests/session/window_script).
EXPECTED = OPTIONS['--expected']

RESULT_BOXES = ['SynEdit', 'RefEdit', 'PostEdit', 'FvcoEdit', 'FrefEdit', 'LockTimeEdit', 'FdivEdit']
RANGES_NOTE = ('NOTE:\nPlease keep the following frequency ranges:\n\nLCP-Pierce: 4 - 16MHz\n'
               'FS-Pierce:  2 - 40MHz\nExt. clock:  2 - 50MHz(Karvon), 40MHz(Tolvi)')
FDIV_WARNING = ('Warning:\nCannot calculate proper FDIV value to fit into the allowed flash clock range '
                'for the selected Fosc\nSpecified: (0.8 - 1.05)MHz\nCalculated: 0.73MHz')
ADDED = 'New crystal freq. has been added to the end of list.\nReload the page, please!'
KARVON_16_40 = ['0x44', '0x81', '0x00', '80.00', '8.00', '182.00', '0x0F']
PAGE_BUDGET_BYTES = 500 * 1024


def add_refusal(value, held=()):
    """What the add step tells for value with held in myosc.cfg: the command line's text, taken from the catalogue."""
    with tempfile.TemporaryDirectory(prefix='karvon-web-add-') as folder:
        pathlib.Path(folder, 'myosc.cfg').write_bytes(struct.pack(f'<{len(held)}f', *held))
        run = subprocess.run([str(CLI), 'oscillators', '--add', value], cwd=folder, capture_output=True, text=True)
    assert run.returncode == 1, run.stderr
    return run.stderr.removeprefix('error: ').rstrip('\n')


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = start_server(BUILD_DIR)
        cls.base = f'http://127.0.0.1:{cls.server.server_port}/'
        cls.profile = tempfile.mkdtemp(prefix='karvon-web-test-')
        cls.driver = start_chromium(cls.profile)
        cls.timings = {}

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)
        if cls.timings:
            print('timings:', json.dumps(cls.timings), file=sys.stderr)

    # ---- helpers ----

    def open(self, fragment='', clear_storage=True):
        d = self.driver
        d.get(self.base + 'index.html')
        if clear_storage:
            d.execute_script('localStorage.clear()')
        d.get('about:blank')
        d.get(self.base + 'index.html' + fragment)
        WebDriverWait(d, 30).until(lambda d: d.execute_script('return document.body.dataset.ready'))
        self.assertEqual(d.execute_script('return document.body.dataset.ready'), 'true', self.notices())

    def el(self, id_):
        return self.driver.find_element(By.ID, id_)

    def items(self, id_):
        return self.driver.execute_script('return document.getElementById(arguments[0]).pickList.items', id_)

    def chosen(self, id_):
        """The chosen entry's text as the closed list shows it, None with nothing chosen."""
        return self.el(id_).text or None

    def results(self):
        return [self.el(box).get_attribute('value') for box in RESULT_BOXES]

    def notices(self, area='notices'):
        """The texts of an area's notices, oldest first."""
        return self.driver.execute_script(
            'return [...document.querySelectorAll(`#${arguments[0]} .notice-text`)].map(p => p.textContent).reverse()',
            area)

    def dismiss_notices(self):
        self.driver.execute_script('document.querySelectorAll(".notice").forEach(n => n.remove())')

    def pick_by_keyboard(self, id_, text):
        """Opens the list, types the entry's text and takes it with Enter."""
        element = self.el(id_)
        element.send_keys(Keys.ALT, Keys.ARROW_DOWN)
        element.send_keys(text)
        self.assertEqual(self.active_row(id_), text)
        element.send_keys(Keys.ENTER)

    def pick_by_mouse(self, id_, text):
        """Opens the list with a click, scrolls the entry into view and clicks it."""
        self.el(id_).click()
        self.driver.execute_script(
            'const list = document.getElementById(arguments[0]).pickList;'
            'list.moveActive(list.items.indexOf(arguments[1]))', id_, text)
        row = [r for r in self.driver.find_elements(By.CSS_SELECTOR, f'#{id_}List [role=option]') if r.text == text]
        self.assertEqual(len(row), 1, text)
        row[0].click()

    def active_row(self, id_):
        active = self.el(id_).get_attribute('aria-activedescendant')
        return self.el(active).text if active else None

    def pick_oscillator(self, text):
        self.pick_by_keyboard('CBoxCrystals', text)
        WebDriverWait(self.driver, 30).until(lambda d: len(self.items('CBoxBus')) > 0 or self.error_notices())

    def pick_bus(self, text, by_mouse=False):
        (self.pick_by_mouse if by_mouse else self.pick_by_keyboard)('CBoxBus', text)
        WebDriverWait(self.driver, 10).until(lambda d: self.el('SynEdit').get_attribute('value') != '')

    def error_notices(self):
        return self.driver.find_elements(By.CSS_SELECTOR, '.notice.error:not([hidden])')

    def fdiv_is_red(self):
        return self.driver.execute_script(
            'return getComputedStyle(document.getElementById("FdivEdit")).backgroundColor') == 'rgb(255, 0, 0)'

    # ---- the window's runs ----

    def test_typical_run_shows_the_window_texts(self):
        self.open()
        self.assertTrue(self.el('RadioButtonKarvon').is_selected())
        self.assertTrue(self.el('IntegerCheckBox').is_selected())
        crystals = self.items('CBoxCrystals')
        self.assertEqual((len(crystals), crystals[0], crystals[-1]), (49, '2.0000', '50.0000'))
        self.assertIsNone(self.chosen('CBoxCrystals'))

        self.pick_oscillator('16.0000')
        buses = self.items('CBoxBus')
        self.assertEqual((len(buses), buses[0], buses[-1]), (3748, '0.50000', '50.00000'))
        self.assertIsNone(self.chosen('CBoxBus'))
        self.pick_bus('40.00000', by_mouse=True)
        self.assertEqual((self.chosen('CBoxCrystals'), self.chosen('CBoxBus')), ('16.0000', '40.00000'))
        self.assertEqual(self.results(), KARVON_16_40)
        self.assertFalse(self.fdiv_is_red())
        self.assertEqual(self.notices(), [])
        self.assertFalse(self.el('FromDisk').is_displayed())  # served, not opened from disk
        self.assertEqual(self.driver.execute_script('return location.hash'),
                         '#family=karvon&osc=16.0000&bus=40.00000')

    def test_a_pick_is_announced_once(self):
        self.open()
        # The result boxes are not live regions: the page announces each pick once, in one region.
        live = self.driver.execute_script('''
            return [...document.querySelectorAll("[aria-live], output, [role=status], [role=log]")]
              .filter(e => e.getAttribute("aria-live") !== "off").map(e => e.id)''')
        self.assertEqual(live, ['Announcer'])
        self.pick_oscillator('16.0000')
        self.assertEqual(self.el('Announcer').get_attribute('textContent'), '3748 bus frequencies')
        self.pick_bus('40.00000')
        self.assertEqual(self.el('Announcer').get_attribute('textContent'),
                         'SYNR 0x44, REFDV 0x81, POSTDIV 0x00, VCO 80.00 MHz, REFCLK 8.00 MHz, '
                         'lock time 182.00 microseconds, FDIV 0x0F')
        self.assertEqual(self.el('BitBtn1').accessible_name, 'About')

    def test_fdiv_warning_case_is_red_with_the_window_message(self):
        self.open()
        self.el('IntegerCheckBox').click()
        WebDriverWait(self.driver, 10).until(lambda d: '2.2000' in self.items('CBoxCrystals'))
        self.assertEqual(len(self.items('CBoxCrystals')), 362)
        self.pick_oscillator('2.2000')
        self.assertEqual(self.notices(), [RANGES_NOTE])
        self.pick_bus('1.00000')
        self.assertEqual(self.notices(), [RANGES_NOTE, FDIV_WARNING])
        self.assertEqual(self.el('FdivEdit').get_attribute('value'), '0x02')
        self.assertTrue(self.fdiv_is_red())
        self.assertIn('warning', self.el('FdivEdit').get_attribute('aria-describedby') + ' ' +
                      self.el('fdivState').get_attribute('textContent'))

        # Another oscillator turns it white again; below 1 MHz there is no FDIV.
        self.dismiss_notices()
        self.pick_oscillator('4.0000')
        self.assertFalse(self.fdiv_is_red())
        self.pick_bus(self.items('CBoxBus')[0])
        self.assertEqual(self.el('FdivEdit').get_attribute('value'), 'N/A')
        self.assertEqual(self.notices(), ['NOTE: NVM Erase/Write operations not possible for fbus < 1Mhz'])

    def test_repeated_messages_are_counted_and_a_phone_shows_them_first(self):
        self.open()
        for osc in ['2.0000', '3.0000', '2.0000', '3.0000']:
            self.pick_oscillator(osc)
        self.assertEqual(self.notices(), [RANGES_NOTE])
        self.assertEqual(self.el('notices').find_element(By.CLASS_NAME, 'notice-count').text, '\u00d74')
        try:
            # On a phone the FDIV warning stands in the first screen, under the lists that caused it.
            self.driver.set_window_size(390, 844)
            self.open('#family=karvon&list=catalogue&osc=2.2&bus=1')
            self.assertEqual(self.notices(), [RANGES_NOTE, FDIV_WARNING])
            bottom = self.driver.execute_script(
                'return document.querySelector("#notices .notice.warning").getBoundingClientRect().bottom + scrollY')
            self.assertLess(bottom, self.driver.execute_script('return innerHeight'))
        finally:
            self.driver.set_window_size(900, 1000)

    def test_family_switch_empties_results_and_keeps_the_filter(self):
        self.open()
        self.pick_oscillator('16.0000')
        self.pick_bus('40.00000')
        self.el('RadioButtonDorna').click()
        WebDriverWait(self.driver, 10).until(lambda d: self.items('CBoxCrystals')[:1] == ['1.0000'])
        crystals = self.items('CBoxCrystals')
        self.assertEqual((len(crystals), crystals[1], crystals[-1]), (14, '4.0000', '16.0000'))
        self.assertEqual(self.items('CBoxBus'), [])
        self.assertEqual(self.results(), [''] * 7)
        self.assertTrue(self.el('IntegerCheckBox').is_selected())
        self.assertFalse(self.el('ImageKarvon').is_displayed())
        self.assertTrue(self.el('ImageDorna').is_displayed())

        self.pick_oscillator('1.0000')
        self.assertEqual(self.notices(), [
            '1MHz valid for Dorna Internal Reference (PEI mode) only!\n Use 4-16MHz crystal osc. in PEE mode.'])
        self.assertEqual(len(self.items('CBoxBus')), 449)  # from 544 candidates, SYNR 15 to 31

        self.el('RadioButtonKarvon').click()
        WebDriverWait(self.driver, 10).until(lambda d: self.items('CBoxCrystals')[:1] == ['2.0000'])
        self.assertTrue(self.el('ImageKarvon').is_displayed())
        self.assertIsNone(self.chosen('CBoxCrystals'))

    # How long it takes is measured by scripts/bench-web.sh; this checks what the list holds.
    def test_karvon_50_after_49_fills_the_whole_bus_list(self):
        self.open()
        self.act('osc 49.0000')
        self.act('osc 50.0000')
        items = self.items('CBoxBus')
        self.assertEqual(len(items), 11607)
        self.assertEqual((items[0], items[-1]), ('0.50000', '50.00000'))

    # ---- beyond the window ----

    def add_in_dialog(self, text):
        self.el('NewOscButton').click()
        edit = self.el('NewOscEdit')
        edit.send_keys(Keys.CONTROL, 'a', Keys.BACKSPACE)
        edit.send_keys(text)
        self.el('NewOscOk').click()

    def test_added_oscillator_survives_a_reload_and_is_refused_again(self):
        self.open()
        d = self.driver
        self.el('NewOscButton').click()
        edit = self.el('NewOscEdit')
        edit.send_keys(Keys.CONTROL, 'a')
        edit.send_keys('1a3-,1 e')  # letters, signs and blanks are not taken; the comma types "."
        self.assertEqual(edit.get_attribute('value'), '13.1')
        edit.send_keys(Keys.ENTER)
        WebDriverWait(d, 10).until(lambda d: self.notices())
        self.assertEqual(self.notices(), [ADDED])
        self.assertNotIn('13.1000', self.items('CBoxCrystals'))

        self.open(clear_storage=False)
        self.el('IntegerCheckBox').click()
        WebDriverWait(d, 10).until(lambda d: len(self.items('CBoxCrystals')) == 363)
        self.assertEqual(self.items('CBoxCrystals')[-1], '13.1000')

        # One of each refusal the page forwards; the add step's own cases are the catalogue's tests.
        cases = [('13.1', add_refusal('13.1', [13.1])), ('60', add_refusal('60')), ('12', add_refusal('12'))]
        for text, message in cases:
            self.dismiss_notices()
            self.add_in_dialog(text)
            WebDriverWait(d, 10).until(lambda d: self.notices())
            self.assertEqual(self.notices(), [message], text)
            self.assertFalse(self.el('NewOscForm').is_displayed())
        self.assertEqual(self.stored_file(), struct.pack('<f', 13.1))

        # A text that is no number keeps the dialog open, the focus in the edit, as the window does.
        self.add_in_dialog('1.2.3')
        WebDriverWait(d, 10).until(lambda d: self.el('NewOscError').is_displayed())
        self.assertEqual(self.el('NewOscError').text, "'1.2.3' is not a valid floating point value.")
        self.assertTrue(self.el('NewOscForm').is_displayed())
        self.assertEqual(d.switch_to.active_element.get_attribute('id'), 'NewOscEdit')
        self.el('NewOscCancel').click()
        self.assertEqual(self.stored_file(), struct.pack('<f', 13.1))

    def stored_file(self):
        stored = self.driver.execute_script('return localStorage.getItem("karvon.myosc.cfg")')
        return base64.b64decode(stored or '')

    def import_file(self, folder, name, data):
        imported = folder / name
        imported.write_bytes(data)
        self.dismiss_notices()
        self.el('ImportFile').send_keys(str(imported))
        WebDriverWait(self.driver, 10).until(lambda d: self.notices('userNotices'))
        return self.notices('userNotices')

    def test_myosc_cfg_import_goes_through_the_dialog_checks_and_exports_the_same_records(self):
        self.open()
        d = self.driver
        folder = pathlib.Path(tempfile.mkdtemp(prefix='karvon-web-files-'))
        try:
            # Not a myosc.cfg: one message each, nothing stored.
            refusals = [
                ('README.md', b'# Karvon PLL clock calculator\n\nA calculator.\n',
                 'README.md is not a myosc.cfg file: its size, 45 bytes, is not a whole number of 4-byte records'),
                ('notes.txt', b'abcdefghijklmnop',
                 'notes.txt is not a myosc.cfg file: none of its records is a frequency from 2 to 50 MHz'),
                ('torn.cfg', struct.pack('<f', 20.5) + b'\x01\x02',
                 'torn.cfg is not a myosc.cfg file: its size, 6 bytes, is not a whole number of 4-byte records'),
                ('empty.cfg', b'', 'empty.cfg is not a myosc.cfg file: it is empty'),
            ]
            for name, data, message in refusals:
                self.assertEqual(self.import_file(folder, name, data), [message], name)
            self.assertEqual(self.stored_file(), b'')

            # A NaN record is refused by the add check itself, and adding goes on working after it.
            self.assertEqual(self.import_file(folder, 'myosc.cfg', bytes.fromhex('0000c07f 0000a441')), [
                f'myosc.cfg: 1 of 2 values added\nNaN MHz: {add_refusal("60")}'])
            self.assertEqual(self.stored_file(), struct.pack('<f', 20.5))
            self.add_in_dialog('13.1')
            WebDriverWait(d, 10).until(lambda d: self.notices())
            self.assertEqual(self.notices(), [ADDED])
            self.assertEqual(self.stored_file(), struct.pack('<2f', 20.5, 13.1))

            # 3.3 is new, 12 is standard, 20.5 is held by then, 60 is out of range.
            self.assertEqual(self.import_file(folder, 'myosc.cfg', struct.pack('<4f', 3.3, 12.0, 20.5, 60.0)), [
                'myosc.cfg: 1 of 4 values added\n'
                f'12 MHz: {add_refusal("12")}\n'
                f'20.5 MHz: {add_refusal("20.5", [20.5])}\n'
                f'60 MHz: {add_refusal("60")}'])
            self.assertEqual(self.stored_file(), struct.pack('<3f', 20.5, 13.1, 3.3))

            # Imported values are listed at once, after the standard ones, in file order.
            self.el('IntegerCheckBox').click()
            WebDriverWait(d, 10).until(lambda d: len(self.items('CBoxCrystals')) == 365)
            self.assertEqual(self.items('CBoxCrystals')[-3:], ['20.5000', '13.1000', '3.3000'])

            d.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': str(folder / 'out')})
            self.el('ExportButton').click()
            exported = folder / 'out' / 'myosc.cfg'
            WebDriverWait(d, 10).until(lambda d: exported.exists() and exported.stat().st_size == 12)
            self.assertEqual(exported.read_bytes(), struct.pack('<3f', 20.5, 13.1, 3.3))

            # Removing one keeps the others in their order; the list follows at once.
            d.find_element(By.CSS_SELECTOR, '#UserOscList button[aria-label="Remove 13.1 MHz"]').click()
            WebDriverWait(d, 10).until(lambda d: len(self.items('CBoxCrystals')) == 364)
            self.assertEqual(self.stored_file(), struct.pack('<2f', 20.5, 3.3))
            self.assertEqual(self.items('CBoxCrystals')[-2:], ['20.5000', '3.3000'])

            # Removing all asks first; Cancel keeps them.
            for button, kept in [('ClearCancel', struct.pack('<2f', 20.5, 3.3)), ('ClearOk', b'')]:
                self.el('ClearButton').click()
                self.assertEqual(self.el('ClearText').text, '2 frequencies will be removed from this browser. '
                                                            'Export myosc.cfg first to keep a copy.')
                self.el(button).click()
                WebDriverWait(d, 10).until(lambda d: self.stored_file() == kept)
            WebDriverWait(d, 10).until(lambda d: len(self.items('CBoxCrystals')) == 362)
            self.assertEqual(self.el('UserOscCount').text, 'None yet.')
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    # ---- the window's model: the page shows what the model shows ----

    def answers(self):
        return self.driver.execute_script('return Number(document.body.dataset.answers || 0)')

    def act(self, action):
        """One action of the fixed run, done as the user does it; waits until the page has drawn the answer."""
        d = self.driver
        before = self.answers()
        verb, _, operand = action.partition(' ')
        if verb == 'family' and operand in ('karvon', 'dorna'):
            radio = self.el('RadioButtonKarvon' if operand == 'karvon' else 'RadioButtonDorna')
            checked = radio.is_selected()
            radio.click()
            if checked:
                return  # the browser raises nothing for the checked button: no question, no answer
        elif verb == 'family':
            d.execute_script('location.hash = arguments[0]', f'#family={operand}')
            WebDriverWait(d, 10).until(lambda d: self.error_notices())
            return
        elif verb == 'integer':
            self.el('IntegerCheckBox').click()
        else:
            self.pick_by_keyboard('CBoxCrystals' if verb == 'osc' else 'CBoxBus', operand)
        WebDriverWait(d, 30).until(lambda d: self.answers() > before)

    def test_fixed_run_shows_what_the_model_shows(self):
        self.assertIsNotNone(EXPECTED, 'run with --expected FILE: window_script on tests/web/window_sequence.txt')
        self.open()
        steps = [json.loads(line) for line in EXPECTED.read_text().splitlines()]
        for shown in steps:
            with self.subTest(shown['action']):
                self.dismiss_notices()
                self.act(shown['action'])
                if shown['error'].startswith('unknown family'):
                    # The link is refused: one error, and the window as it was.
                    self.assertEqual(len(self.error_notices()), 1)
                else:
                    self.assertEqual(self.notices(), shown['messages'] + ([shown['error']] if shown['error'] else []))
                self.assertEqual(self.results(), shown['results'])
                self.assertEqual(self.chosen('CBoxCrystals'), shown['osc'] or None)
                self.assertEqual(self.chosen('CBoxBus'), shown['bus'] or None)
                self.assertEqual(len(self.items('CBoxCrystals')), shown['oscItems'])
                self.assertEqual(len(self.items('CBoxBus')), shown['busItems'])
                self.assertTrue(self.el('RadioButtonDorna' if shown['family'] == 'dorna' else 'RadioButtonKarvon')
                                .is_selected())
                self.assertEqual(self.el('IntegerCheckBox').is_selected(), shown['integerOnly'])
                self.assertEqual(self.fdiv_is_red(), shown['fdivWarning'])
        # The run holds what the window and the page once did differently: a
        # re-pick of the chosen oscillator (with its message) and an unknown family.
        repicks = [s for s, before in zip(steps[1:], steps) if s['action'] == before['action']]
        self.assertIn('osc 1.0000', [s['action'] for s in repicks])
        self.assertTrue(all(s['unchanged'] and not s['messages'] for s in repicks))
        self.assertIn('family avr', [s['action'] for s in steps])

    def test_find_refuses_a_target_outside_the_family_bus_range(self):
        self.open()
        for family, target, message in [
                ('karvon', '60', 'target: 60 MHz is outside the Karvon bus range, 0.5 to 50 MHz'),
                ('dorna', '33', 'target: 33 MHz is outside the Dorna bus range, 0.5 to 32 MHz')]:
            self.el('RadioButtonKarvon' if family == 'karvon' else 'RadioButtonDorna').click()
            self.dismiss_notices()
            self.run_find(target, '3')
            WebDriverWait(self.driver, 10).until(lambda d: self.notices('findNotices'))
            self.assertEqual(self.notices('findNotices'), [message])
            self.assertEqual(len(self.error_notices()), 1)

    def test_links_restore_their_state_or_say_what_is_wrong(self):
        self.open('#family=dorna&list=catalogue&osc=8.0000&bus=16.00000')
        self.assertTrue(self.el('RadioButtonDorna').is_selected())
        self.assertFalse(self.el('IntegerCheckBox').is_selected())
        self.assertEqual(len(self.items('CBoxCrystals')), 103)
        self.assertEqual((self.chosen('CBoxCrystals'), self.chosen('CBoxBus')), ('8.0000', '16.00000'))
        self.assertEqual(self.results()[-1], '0x0F')  # Dorna: from the bus frequency

        # The command line's number forms; a catalogue oscillator switches to the catalogue list.
        for link, results, address in [
                ('#family=karvon&osc=16&bus=40', KARVON_16_40, '#family=karvon&osc=16.0000&bus=40.00000'),
                ('#family=karvon&osc=6.3540', [''] * 7, '#family=karvon&list=catalogue&osc=6.3540')]:
            self.open(link)
            self.assertEqual((self.results(), self.notices()), (results, []), link)
            self.assertEqual(self.driver.execute_script('return location.hash'), address)
        self.assertFalse(self.el('IntegerCheckBox').is_selected())
        self.assertEqual(self.chosen('CBoxCrystals'), '6.3540')

        # A link the page cannot follow stays in the address, and the page says what is wrong with it.
        for link, message in [
                ('#family=x&osc=abc', 'This link was not taken whole: family "x" is not karvon or dorna.'),
                ('#family=karvon&osc=1e40',
                 'This link was not taken whole: osc "1e40" is not an oscillator frequency in MHz '
                 '(such as 16 or 16.0000).'),
                ('#family=karvon&osc=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E',
                 'This link was not taken whole: osc "<img src=x onerror=alert…" is not an oscillator '
                 'frequency in MHz (such as 16 or 16.0000).'),
                ('#family=karvon&osc=16.1234&bus=40.00000', 'Oscillator 16.1234 MHz is not in the list')]:
            self.open(link)
            self.assertEqual(self.notices(), [message], link)
            self.assertEqual(self.driver.execute_script('return location.hash'), link)
            self.assertEqual(self.results(), [''] * 7)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, '#notices img'), [])

    def grant_clipboard(self):
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.base.rstrip('/'), 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})

    def clipboard(self):
        return self.driver.execute_async_script(
            'const done = arguments[0]; navigator.clipboard.readText().then(done, e => done(String(e)))')

    def test_copy_c_is_the_command_line_fragment_and_copy_link_the_address(self):
        work = pathlib.Path(tempfile.mkdtemp(prefix='karvon-web-cli-'))
        try:
            expected = subprocess.run([str(CLI), 'settings', '--family', 'karvon', '--osc', '16', '--bus', '40',
                                       '--format', 'c'], cwd=work, check=True, capture_output=True, text=True).stdout
            # The page has no command line to name: it copies the fragment within the header's guard.
            expected = expected.split('#define CLOCK_SETTINGS_H\n\n', 1)[1].rsplit('\n#endif', 1)[0]
        finally:
            shutil.rmtree(work, ignore_errors=True)
        self.open('#family=karvon&osc=16.0000&bus=40.00000')
        self.grant_clipboard()
        self.el('CopyC').click()
        WebDriverWait(self.driver, 10).until(lambda d: self.notices('toolNotices'))
        self.assertEqual(self.clipboard(), expected)
        self.el('CopyLink').click()
        WebDriverWait(self.driver, 10).until(lambda d: len(self.notices('toolNotices')) == 2)
        self.assertEqual(self.clipboard(), self.base + 'index.html#family=karvon&osc=16.0000&bus=40.00000')

    def found_rows(self, ready=lambda rows: bool(rows)):
        read = ('return [...document.querySelectorAll("#FindResults tbody tr")]'
                '.map(tr => [...tr.cells].slice(0, -1).map(td => td.textContent))')
        WebDriverWait(self.driver, 60).until(lambda d: ready(d.execute_script(read)))
        return self.driver.execute_script(read)

    def run_find(self, target, count):
        for id_, text in [('FindTarget', target), ('FindCount', count)]:
            self.el(id_).clear()
            self.el(id_).send_keys(text)
        self.driver.execute_script('document.getElementById("FindResults").replaceChildren()')
        self.el('FindButton').click()

    def table_fits(self):
        return self.driver.execute_script(
            'const wrap = document.getElementById("FindResults"); return wrap.scrollWidth <= wrap.clientWidth')

    def test_find_over_the_catalogue_and_over_one_oscillator(self):
        self.open()
        d = self.driver
        self.el('IntegerCheckBox').click()
        WebDriverWait(d, 10).until(lambda d: len(self.items('CBoxCrystals')) == 362)
        self.run_find('33,333', '3')
        # The count of oscillators done shows while it runs.
        self.assertRegex(self.el('FindCountDone').text, r'^\d+ of 361 oscillators searched$')
        rows = self.found_rows()
        self.assertEqual([row[:4] for row in rows], [
            ['33.3330', '33.33300', '0.005', '0x40'],
            ['21.3330', '33.33281', '-5.602', '0x58'],
            ['21.0526', '33.33329', '8.589', '0x52']])
        self.assertEqual(self.notices('findNotices'), [RANGES_NOTE])
        self.assertFalse(self.el('FindStatus').is_displayed())

        # A new find stops the one under way: only its rows are shown. Both
        # start in one script, so that the first is surely still running.
        d.execute_script('''
            const results = document.getElementById("FindResults");
            const shown = window.shownRows = [];
            results.replaceChildren();
            new MutationObserver(() => shown.push(results.querySelectorAll("tbody tr").length))
              .observe(results, { childList: true });
            const find = (target, count) => {
              document.getElementById("FindTarget").value = target;
              document.getElementById("FindCount").value = count;
              document.getElementById("FindButton").click();
            };
            find("33.333", "3");
            find("20", "2");''')
        rows = self.found_rows()
        self.assertEqual([row[1] for row in rows], ['20.00000', '20.00000'])
        self.assertEqual(d.execute_script('return window.shownRows'), [2])

        # A pick goes on while a find runs in its own worker: picked as the find
        # starts, its bus list is filled before the find's rows come. Five
        # rounds, the times from the pick to the filled list reported.
        for id_, text in [('FindTarget', '33.333'), ('FindCount', '3')]:
            self.el(id_).clear()
            self.el(id_).send_keys(text)
        d.execute_script('''
            const results = document.getElementById("FindResults");
            const bus = document.getElementById("CBoxBus");
            new MutationObserver(() => { if (results.querySelector("tbody tr")) window.seen.find ??= performance.now(); })
              .observe(results, { childList: true });
            new MutationObserver(() => { if (!bus.hasAttribute("aria-busy")) window.seen.pick ??= performance.now(); })
              .observe(bus, { attributes: true, attributeFilter: ["aria-busy"] });''')
        picks = []
        for osc in ['16.0000', '20.0000'] * 2 + ['16.0000']:
            d.execute_script('''
                window.seen = {};
                document.getElementById("FindResults").replaceChildren();
                document.getElementById("FindButton").click();
                const list = document.getElementById("CBoxCrystals").pickList;
                window.seen.picked = performance.now();
                list.pick(list.items.indexOf(arguments[0]));''', osc)
            self.found_rows()
            seen = d.execute_script('return window.seen')
            self.assertLess(seen['pick'], seen['find'], osc)
            picks.append(round(seen['pick'] - seen['picked'], 1))
        type(self).timings['pick_during_find_to_filled_list_ms'] = picks
        self.pick_bus('40.00000')
        self.assertEqual(self.results(), KARVON_16_40)

        # The whole Karvon catalogue, five times: the median is reported.
        times = []
        for _ in range(5):
            self.run_find('33.333', '10')
            self.found_rows()
            times.append(float(d.execute_script('return document.body.dataset.findMs')))
        type(self).timings['find_karvon_catalogue_ms'] = times
        type(self).timings['find_karvon_catalogue_median_ms'] = statistics.median(times)

        # The table fits the column at 1280 px and on a phone, where a row is a block.
        try:
            for width in (1280, 390):
                d.set_window_size(width, 900)
                self.assertTrue(self.table_fits(), width)
        finally:
            d.set_window_size(900, 1000)

        # "Show" takes a row into the window part and brings the calculator into view.
        self.run_find('33,333', '3')
        self.found_rows()
        d.find_element(By.CSS_SELECTOR, '#FindResults tbody tr:nth-child(2) button').click()
        WebDriverWait(d, 10).until(lambda d: self.el('SynEdit').get_attribute('value') == '0x58')
        self.assertEqual((self.chosen('CBoxCrystals'), self.chosen('CBoxBus')), ('21.3330', '33.33281'))
        top = d.execute_script('return document.getElementById("frequency").getBoundingClientRect().top')
        self.assertTrue(-1 < top < 100, top)  # at the top of the view, give or take a fraction of a pixel

        self.el('FindOne').click()
        self.el('FindButton').click()
        rows = self.found_rows(lambda rows: rows and rows[0][0] == '21.3330' and len(rows) == 3)
        self.assertEqual(rows[1][0], '21.3330')

    def test_find_rows_are_the_command_lines(self):
        # Each case: the list, the target (exact hits, between entries, the ends
        # of the bus range), the rows; the page's columns against the command
        # line's. One page, so that one find worker goes from family to family.
        cases = [('#family=karvon&list=catalogue', '24', 10), ('#family=karvon&list=catalogue', '33.333', 100),
                 ('#family=dorna&list=catalogue', '12.3456', 100), ('#family=karvon', '40', 100),
                 ('#family=karvon', '0.5', 7), ('#family=dorna', '32', 10), ('#family=dorna', '0.5', 10),
                 ('#family=karvon', '50', 7)]
        columns = ['osc', 'bus', 'ppm', 'SYNR', 'REFDV', 'POSTDIV', 'VCO', 'REFCLK', 'LOCK', 'FDIV']
        work = pathlib.Path(tempfile.mkdtemp(prefix='karvon-web-find-'))  # no myosc.cfg, as the page's cleared storage

        def cli(*args):
            return subprocess.run([str(CLI), *args], cwd=work, check=True, capture_output=True, text=True).stdout

        try:
            self.open()
            for link, target, count in cases:
                with self.subTest(link=link, target=target, count=count):
                    params = dict(part.split('=') for part in link[1:].split('&'))
                    options = ['--family', params['family']] + (['--catalogue'] if 'list' in params else [])
                    listed = cli('oscillators', *options).splitlines()
                    self.driver.execute_script('location.hash = arguments[0]', link)
                    WebDriverWait(self.driver, 10).until(lambda d: self.items('CBoxCrystals') == listed)
                    header, *lines = [line.split('\t') for line in cli(
                        'find', *options, '--target', target, '--count', str(count), '--format', 'tsv').splitlines()]
                    self.run_find(target, str(count))
                    self.assertEqual(self.found_rows(), [[line[header.index(c)] for c in columns] for line in lines])
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_about_shows_the_about_text(self):
        self.open()
        self.el('BitBtn1').click()
        text = self.el('AboutText').get_attribute('textContent').split('\n')
        self.assertEqual(len(text), 9)
        self.assertEqual(text[0], '        Karvon vOVU Calculator ver. 1.02')
        self.assertEqual(self.el('aboutCaption').text, 'Karvon_vOVU_Calc')
        self.el('AboutBox').find_element(By.TAG_NAME, 'button').send_keys(Keys.ENTER)
        WebDriverWait(self.driver, 5).until(lambda d: not self.el('AboutBox').is_displayed())

    def test_every_control_is_labelled_and_keyboard_picks_work(self):
        self.open()
        unlabelled = self.driver.execute_script('''
            return [...document.querySelectorAll("input, output, button, canvas, [role=combobox], [role=listbox]")]
              .filter(e => !(e.labels && e.labels.length) && !e.getAttribute("aria-label")
                           && !e.getAttribute("aria-labelledby") && !e.textContent.trim())
              .map(e => e.id || e.outerHTML)''')
        self.assertEqual(unlabelled, [])
        crystals = self.el('CBoxCrystals')
        crystals.send_keys(Keys.END)  # as in the window, keys on the closed list change the pick
        WebDriverWait(self.driver, 30).until(lambda d: len(self.items('CBoxBus')) == 11607)
        self.assertEqual(self.chosen('CBoxCrystals'), '50.0000')
        crystals.send_keys(Keys.ARROW_UP)
        WebDriverWait(self.driver, 30).until(lambda d: len(self.items('CBoxBus')) not in (0, 11607))
        self.assertEqual(self.chosen('CBoxCrystals'), '49.0000')
        # Tab follows the reading order; the result boxes take no focus, and of the
        # two family buttons only the checked one does.
        order = []
        for _ in range(5):
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(self.driver.switch_to.active_element.get_attribute('id'))
        self.assertEqual(order, ['IntegerCheckBox', 'NewOscButton', 'CBoxBus', 'RadioButtonKarvon', 'BitBtn1'])

        # The hidden file input shows its focus on its own label, not on the button after it.
        self.driver.execute_script('document.getElementById("FindButton").focus()')
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute('id'), 'ImportFile')
        outline = 'return getComputedStyle(arguments[0]).outlineStyle'
        label = self.driver.find_element(By.CSS_SELECTOR, 'label[for=ImportFile]')
        self.assertEqual([self.driver.execute_script(outline, e) for e in (label, self.el('ExportButton'))],
                         ['solid', 'none'])

    def test_phone_width_needs_no_sideways_scrolling(self):
        self.open()
        try:
            self.driver.set_window_size(360, 800)
            width = self.driver.execute_script('return document.documentElement.clientWidth')
            scroll = self.driver.execute_script('return document.documentElement.scrollWidth')
            self.assertLessEqual(scroll, width)
            self.el('BitBtn1').click()
            about = self.driver.execute_script(
                'const t = document.getElementById("AboutText"); return [t.scrollWidth, t.clientWidth]')
            self.assertLessEqual(about[0], about[1])
        finally:
            self.driver.set_window_size(900, 1000)

    def test_page_opens_again_without_network(self):
        self.open()
        d = self.driver
        d.execute_async_script('navigator.serviceWorker.ready.then(() => arguments[0]())')
        d.execute_cdp_cmd('Network.enable', {})
        d.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        try:
            self.server.shutdown()  # and nothing serving either
            self.server.server_close()
            # A new load, from the service worker's copy: the same address with
            # another fragment alone would only follow the link in the open page.
            d.get('about:blank')
            d.get(self.base + 'index.html#family=karvon&osc=16.0000&bus=40.00000')
            WebDriverWait(d, 30).until(lambda d: d.execute_script('return document.body.dataset.ready'))
            self.assertEqual(self.results(), KARVON_16_40)
        finally:
            d.execute_cdp_cmd('Network.emulateNetworkConditions', {
                'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
            type(self).server = start_server(BUILD_DIR, self.server.server_port)

    def test_installable_and_kept_for_offline_use(self):
        self.open()
        d = self.driver
        d.execute_async_script('navigator.serviceWorker.ready.then(() => arguments[0]())')
        self.assertEqual(d.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors'], [])
        manifest = d.execute_cdp_cmd('Page.getAppManifest', {})
        self.assertEqual(manifest['errors'], [])
        parsed = json.loads(manifest['data'])
        self.assertEqual((parsed['display'], parsed['start_url'], parsed['theme_color']),
                         ('standalone', './index.html', '#a6caf0'))
        # Each icon is the size the manifest says.
        sizes = d.execute_async_script('''
            const [icons, done] = arguments;
            Promise.all(icons.map(icon => new Promise(ok => {
              const image = new Image();
              image.onload = () => ok(`${image.naturalWidth}x${image.naturalHeight}`);
              image.onerror = () => ok('missing');
              image.src = icon.src;
            }))).then(done)''', parsed['icons'])
        self.assertEqual(sizes, [icon['sizes'] for icon in parsed['icons']])
        self.assertEqual({icon['purpose'] for icon in parsed['icons']}, {'any', 'maskable'})
        # The service worker keeps every file of the page, new ones included.
        kept = d.execute_async_script('''
            caches.open('karvon-page').then(c => c.keys())
              .then(keys => arguments[0](keys.map(k => new URL(k.url).pathname.slice(1))))''')
        served = {f.name for f in BUILD_DIR.iterdir()} - {'service_worker.js', 'page_files.js', 'karvon-calc.html'}
        self.assertEqual(set(kept) - {''}, served)

    def test_opened_from_disk(self):
        d = self.driver
        # The single-file page works from disk; the served page says at once that it does not.
        d.get((BUILD_DIR / 'karvon-calc.html').as_uri() + '#family=karvon&osc=16.0000&bus=40.00000')
        WebDriverWait(d, 30).until(lambda d: d.execute_script('return document.body.dataset.ready'))
        self.assertEqual(d.execute_script('return document.body.dataset.ready'), 'true')
        self.assertEqual(self.results(), KARVON_16_40)
        d.get((BUILD_DIR / 'index.html').as_uri())
        WebDriverWait(d, 5).until(lambda d: d.execute_script('return document.body.dataset.ready'))
        self.assertEqual(d.execute_script('return document.body.dataset.ready'), 'failed')
        self.assertIn('does not work opened from a file', self.el('FromDisk').text)

    def test_page_weighs_under_500_kb_compressed(self):
        files = [f for f in BUILD_DIR.iterdir() if f.is_file() and f.name != 'karvon-calc.html']
        total = sum(len(gzip.compress(f.read_bytes(), 9)) for f in files)
        type(self).timings['page_bytes_gzip'] = total
        self.assertLess(total, PAGE_BUDGET_BYTES)

    def test_screenshots(self):
        if not SCREENSHOTS:
            self.skipTest('no --screenshots folder')
        d = self.driver
        shots = [('web.png', 1280, 900, 'light'), ('web-phone.png', 390, 844, 'light'),
                 ('web-dark.png', 1280, 900, 'dark')]
        try:
            for name, width, height, scheme in shots:
                d.execute_cdp_cmd('Emulation.setEmulatedMedia',
                                  {'features': [{'name': 'prefers-color-scheme', 'value': scheme}]})
                d.set_window_size(width, height)
                self.open('#family=karvon&list=catalogue&osc=2.2000&bus=1.00000')
                d.save_screenshot(str(SCREENSHOTS / name))
        finally:
            d.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})
            d.set_window_size(900, 1000)


if __name__ == '__main__':
    unittest.main(verbosity=2)
