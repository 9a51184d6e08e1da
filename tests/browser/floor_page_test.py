#!/usr/bin/env python3
"""The counting page in a real browser (headless Chromium, phone size):
pair, count by keyboard wedge, lose the connection, count two more, reload
the page without a connection, get it back, and exactly three counts land.

    floor_page_test.py STORAGECOUNT [SCREENSHOT.png]

Exit 0 when it holds, 1 when it does not, 77 (skipped) only when Chromium
cannot start here.
"""
import csv
import glob
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

SKIPPED = 77


class Proxy:
    """A TCP relay between browser and server that can drop the connection,
    so that nothing reaches the server, the service worker's requests included."""

    def __init__(self, upstream_port):
        self.upstream = ('127.0.0.1', upstream_port)
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(('127.0.0.1', 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        self.offline = False
        self.open = []
        self.lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            client, _ = self.listener.accept()
            if self.offline:
                client.close()
                continue
            try:
                server = socket.create_connection(self.upstream)
            except OSError:
                client.close()
                continue
            with self.lock:
                self.open += [client, server]
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self._pump, args=(a, b), daemon=True).start()

    @staticmethod
    def _pump(source, target):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                target.sendall(data)
        except OSError:
            pass
        for s in (source, target):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def set_offline(self, offline):
        self.offline = offline
        if offline:
            with self.lock:
                for s in self.open:
                    try:
                        s.shutdown(socket.SHUT_RDWR)
                        s.close()
                    except OSError:
                        pass
                self.open = []


def wait_for(what, condition, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            if condition():
                return
        except Exception:  # the page may be reloading
            pass
        time.sleep(0.1)
    raise AssertionError(f'tidsavbrudd: {what}')


def run(program, *args, env):
    return subprocess.run([program, *args], env=env, capture_output=True, text=True, check=True).stdout


def landed_rows(folder):
    rows = []
    for path in glob.glob(os.path.join(folder, 'mobil_*.csv')):
        with open(path, newline='', encoding='utf-8') as f:
            rows += list(csv.DictReader(f, delimiter=';'))
    return rows


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for arg in ('--headless=new', '--no-sandbox', '--disable-dev-shm-usage', '--window-size=390,844'):
        options.add_argument(arg)
    options.add_experimental_option('mobileEmulation', {
        'deviceMetrics': {'width': 390, 'height': 844, 'pixelRatio': 2.0, 'touch': True}})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def main():
    program = os.path.abspath(sys.argv[1])
    try:
        global webdriver, Service, By
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
    except ImportError as e:
        print(f'FEIL: selenium mangler ({e}); scripts/deps.sh installerer python3-selenium')
        return 1
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    try:
        browser = start_browser()
    except Exception as e:  # no chromium, or it cannot start here
        print(f'HOPPET OVER: Chromium kunne ikke starte: {e}'.splitlines()[0])
        return SKIPPED

    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, STORAGECOUNT_CONFIG_DIR=os.path.join(work, 'config'),
                   STORAGECOUNT_DATA_DIR=os.path.join(work, 'data'), TMPDIR=work)
        company = os.path.join(work, 'firma.sqlite')
        drop = os.path.join(work, 'drop')
        os.mkdir(drop)
        run(program, 'demo', '--positions', '40', '--db', company, env=env)
        items = run(program, 'sql', '--db', company,
                    'select top 3 varenr from c..varer where lagertype <> 3 order by varenr', env=env).split('\n')[1:4]
        serve = subprocess.Popen([program, 'serve', '--db', company, '--plain-http', '--listen', '127.0.0.1:0',
                                  '--folder', drop], env=env, stdout=subprocess.PIPE, text=True)
        try:
            out = ''
            while 'Kode for paring' not in out:
                line = serve.stdout.readline()
                if not line:
                    raise AssertionError('serve stoppet: ' + out)
                out += line
            port = int(re.search(r'127\.0\.0\.1:(\d+)/', out).group(1))
            code = re.search(r'Kode for paring: (\d{6})', out).group(1)
            threading.Thread(target=lambda: [None for _ in serve.stdout], daemon=True).start()
            proxy = Proxy(port)
            page = f'http://127.0.0.1:{proxy.port}/'
            find = lambda i: browser.find_element(By.ID, i)

            browser.get(page)
            find('pair-code').send_keys(code)
            find('pair-device').send_keys('Selenium\n')
            wait_for('tellesiden etter paring', lambda: find('counting').is_displayed())
            wait_for('lagrene', lambda: len(find('storage').find_elements(By.TAG_NAME, 'option')) > 0)
            wait_for('tjenestearbeideren', lambda: browser.execute_script(
                'return !!navigator.serviceWorker.controller'), 30)

            def count(item, amount, total):
                find('item').send_keys(item + '\n')  # the scanner types the code and Enter
                find('count').send_keys(amount + '\n')
                wait_for(f'{item} i listen', lambda: find('session-total').text == str(total))

            count(items[0], '3', 1)
            wait_for('første telling sendt', lambda: find('waiting').text == '0' and len(landed_rows(drop)) == 1)

            proxy.set_offline(True)
            browser.set_network_conditions(offline=True, latency=0, download_throughput=0, upload_throughput=0)
            count(items[1], '2', 2)
            count(items[2], '5', 3)
            wait_for('to venter', lambda: find('waiting').text == '2')
            browser.refresh()
            wait_for('siden uten nett', lambda: find('counting').is_displayed() and find('waiting').text == '2')
            assert len(landed_rows(drop)) == 1, 'noe nådde tjeneren uten nett'

            browser.set_network_conditions(offline=False, latency=0, download_throughput=-1, upload_throughput=-1)
            proxy.set_offline(False)
            wait_for('alt sendt', lambda: find('waiting').text == '0' and len(landed_rows(drop)) >= 3, 30)
            time.sleep(1)
            rows = landed_rows(drop)
            assert len(rows) == 3, f'{len(rows)} tellinger kom fram, ikke 3'
            assert len({r['CountId'] for r in rows}) == 3
            assert sorted((r['ArticleID'], r['Amount']) for r in rows) == sorted(zip(items, ['3', '2', '5'])), rows
            if screenshot:
                browser.save_screenshot(screenshot)
            print(f'OK: 3 tellinger kom fram, 1 før og 2 etter frakobling og omlasting; skjermbilde: {screenshot}')
            return 0
        finally:
            browser.quit()
            serve.terminate()
            serve.wait(10)


if __name__ == '__main__':
    sys.exit(main())
