#!/usr/bin/python3
"""A real browser on a bridge window: Debian's headless chromium loads the page the host serves,
and its DOM is read over the DevTools protocol. Usage: browser_test.py [emulator] host-program."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from devtools import DevToolsPage
from host_driver import Host

HOST_COMMAND = sys.argv[1:]
CHROMIUM = "/usr/bin/chromium"
PAGE = """<!DOCTYPE html><html><head><meta charset="UTF-8"><script src="webwin.js"></script>
<script>document.addEventListener('DOMContentLoaded', () => {
  document.getElementById('s').textContent = 'bridge ' + typeof webwin + ' ' + webwin.isConnected();
});</script></head><body><h1 id="t">Kavlo bridge page</h1><p id="s">waiting</p></body></html>"""
# A page that talks to the program: a button, a raw-data receiver checking every byte it gets
# against the host's pattern, and a link to another page of the window.
TALK = """<!DOCTYPE html><html><head><meta charset="UTF-8"><script src="webwin.js"></script>
<script>
globalThis.raw = 'none';
globalThis.gotRaw = (bytes) => {
  let ok = bytes instanceof Uint8Array;
  for (let i = 0; ok && i < bytes.length; ++i) ok = bytes[i] === ((i * 7 + Math.floor(i / 251)) & 0xFF);
  globalThis.raw = bytes.length + (ok ? ' ok' : ' wrong');
};
</script></head><body><button id="b">press</button><a id="l" href="other.html">other</a></body></html>"""
OTHER = """<!DOCTYPE html><html><head><script src="webwin.js"></script></head><body>other page</body></html>"""
# A page that counts its loads in the tab's session storage, which a reload keeps.
COUNTING = """<!DOCTYPE html><html><head><meta charset="UTF-8"><script src="webwin.js"></script>
<script>sessionStorage.loads = String(Number(sessionStorage.loads || 0) + 1);</script></head>
<body>counting</body></html>"""
CONNECTED = "globalThis.webwin !== undefined && webwin.isConnected()"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class DevTools(DevToolsPage):
    """A headless chromium of the test's own on one address, and its page."""

    def __init__(self, url):
        self.profile = tempfile.mkdtemp(prefix="webwin-chromium-")
        port = free_port()
        self.proc = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             f"--user-data-dir={self.profile}", f"--remote-debugging-port={port}", url],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        super().__init__(port, url)

    def close(self):
        try:
            super().close()
        finally:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait(timeout=10)
            shutil.rmtree(self.profile, ignore_errors=True)


class BrowserPage(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="webwin-browser-")
        for name, text in (("index.html", PAGE), ("talk.html", TALK), ("other.html", OTHER),
                           ("counting.html", COUNTING)):
            with open(os.path.join(self.tmp, name), "w") as f:
                f.write(text)
        self.host = Host(HOST_COMMAND)

    def tearDown(self):
        self.host.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_chromium_loads_the_served_page(self):
        window = self.host.ask("new")
        self.assertEqual(self.host.ask(f"root {window} {self.host.path(self.tmp)}"), "1")
        url = self.host.ask(f"start {window}")
        self.assertTrue(url.startswith("http://localhost:"), url)
        browser = DevTools(url + "/")
        try:
            # "/" redirects to index.html, whose bridge script made the page's bridge object
            self.assertEqual(browser.wait_for("document.getElementById('s').textContent", "bridge object false"),
                             "bridge object false")
            self.assertEqual(browser.evaluate("location.pathname"), "/index.html")
            self.assertEqual(browser.evaluate("document.getElementById('t').textContent"), "Kavlo bridge page")
            # the authentication cookie was set, and the page's scripts cannot read it
            self.assertEqual(browser.evaluate("document.cookie"), "")
            self.assertEqual(browser.evaluate(
                "(() => { try { new WebwinBridge({}); return 'made'; } catch (e) { return e.message; } })()"),
                "Sorry. Webwin is already defined, only one instance is allowed.")
        finally:
            browser.close()
        self.host.ask(f"destroy {window}")


    def wait_host(self, line, expected, seconds=20):
        deadline = time.monotonic() + seconds
        answer = None
        while time.monotonic() < deadline:
            answer = self.host.ask(line)
            if answer == expected:
                break
            time.sleep(0.1)
        return answer

    def events_until(self, expected, seconds=20):
        deadline = time.monotonic() + seconds
        seen = []
        while time.monotonic() < deadline and expected not in seen:
            answer = self.host.ask("events")
            seen += [] if answer == "-" else answer.split(";")
            time.sleep(0.05)
        return seen

    def test_the_page_and_the_program_talk(self):
        window = self.host.ask("new")
        self.assertEqual(len(self.host.ask(f"binds {window}").split()), 4)
        self.assertEqual(self.host.ask(f"root {window} {self.host.path(self.tmp)}"), "1")
        url = self.host.ask(f"start {window} talk.html")
        browser = DevTools(url)
        try:
            connected = "globalThis.webwin !== undefined && webwin.isConnected()"
            self.assertTrue(browser.wait_for(connected, True))
            self.assertIn("connected:", self.events_until("connected:"))
            self.assertEqual(self.host.ask(f"shown {window}"), "1")
            self.assertEqual(browser.evaluate("webwin.call('echo', 'a', 2)"), "2:a(1)|2(1)")
            self.assertEqual(browser.evaluate("echo('\u00e9t\u00e9', new Uint8Array([65, 66, 67]))"),
                             "2:\u00e9t\u00e9(5)|ABC(3)")
            # with the all-events handler bound, a name without binding is called and answers nothing
            self.assertEqual(browser.evaluate("webwin.call('nobody')"), "")
            # a click on an element reaches the all-events handler
            browser.evaluate("document.getElementById('b').click()")
            self.assertIn("click:b", self.events_until("click:b"))
            # an element with a binding of its own: both handlers get its click
            self.assertNotEqual(self.host.ask(f"bindnote {window} b"), "0")
            browser.evaluate("document.getElementById('b').click()")
            seen = self.events_until("own:b:2")
            self.assertIn("own:b:2", seen)
            self.assertIn("click:b", seen)
            # the page's navigations are events, and the page stays: a link, and the page's own script
            for how, address in (("document.getElementById('l').click()", f"{url}/other.html"),
                                 ("location.assign('other.html?by=script')", f"{url}/other.html?by=script")):
                browser.evaluate(how)
                self.assertIn(f"navigation::{address}", self.events_until(f"navigation::{address}"), how)
                self.assertEqual(browser.evaluate("location.pathname"), "/talk.html", how)
                self.assertTrue(browser.evaluate(CONNECTED), how)
            # scripts: a value, a thrown error, a page that never answers within a second
            self.assertEqual(self.host.ask(f"script {window} 0 return 6 * 7"), "1 42")
            self.assertEqual(self.host.ask(f"script {window} 0 throw new Error('boom')"), "0 boom")
            self.assertEqual(self.host.ask(f"script {window} 1 return new Promise(() => {{}})"), "0 ")
            # a call or an answer longer than the program takes fails at once, saying so, and the
            # page stays connected
            started = time.monotonic()
            self.assertEqual(browser.evaluate(
                "webwin.call('echo', 'x'.repeat(64 << 20)).then(r => 'resolved ' + r.length, e => e.message)"),
                'The call of "echo" is 67108887 bytes long: the program takes at most 64000000 bytes at once')
            self.assertLess(time.monotonic() - started, 10)
            self.assertTrue(browser.evaluate(CONNECTED))
            # the page builds and sends 64 MiB first, which a loaded machine takes seconds over: the
            # wait is long, the refusal ends it at once
            self.assertEqual(self.host.ask(f"script {window} 25 return 'x'.repeat(64 << 20)", seconds=40),
                             "0 The result is 67108874 bytes long: the program takes at most 64000000 bytes at once")
            self.assertEqual(browser.evaluate("webwin.call('echo', 'after')"), "1:after(5)")
            # a bound handler asks its own page while the page waits for its answer
            self.assertEqual(browser.evaluate("ask('return document.title.length + 1')"), "1 1")
            self.host.ask(f"run {window} globalThis.ran = 'yes'")
            self.assertEqual(browser.wait_for("globalThis.ran", "yes"), "yes")
            # the window's size and position reach the page's window (its calls are recorded here:
            # a headless page has no window to move)
            browser.evaluate("globalThis.placed = []; window.resizeTo = (w, h) => placed.push(`size ${w}x${h}`);"
                             "window.moveTo = (x, y) => placed.push(`move ${x},${y}`); 1")
            self.host.ask(f"size {window} 99 600")
            self.host.ask(f"size {window} 1024 768")
            self.host.ask(f"position {window} 40 1801")
            self.host.ask(f"position {window} 40 50")
            self.assertEqual(browser.wait_for("placed.join(';')", "size 1024x768;move 40,50"),
                             "size 1024x768;move 40,50")
            # raw data, small and 10 MB, arrives intact
            self.host.ask(f"raw {window} gotRaw 3")
            self.assertEqual(browser.wait_for("globalThis.raw", "3 ok"), "3 ok")
            self.host.ask(f"raw {window} gotRaw 10485760")
            self.assertEqual(browser.wait_for("globalThis.raw", "10485760 ok", seconds=60), "10485760 ok")
            # a bind after the connection reaches the page
            self.host.ask(f"bind {window} later")
            self.assertEqual(browser.wait_for("typeof later", "function"), "function")
            self.assertEqual(browser.evaluate("later('x')"), "late:x")
            # a reload reconnects the same window
            # (the old page must be gone first: its own isConnected() answers true until it unloads)
            browser.evaluate("globalThis.beforeReload = 1; location.reload()")
            self.assertEqual(browser.wait_for("typeof globalThis.beforeReload", "undefined"), "undefined")
            self.assertTrue(browser.wait_for(connected, True))
            self.assertEqual(self.host.ask(f"shown {window}"), "1")
            # navigation from the program
            self.host.ask(f"navigate {window} {url}/other.html")
            self.assertEqual(browser.wait_for("location.pathname", "/other.html"), "/other.html")
            self.assertTrue(browser.wait_for(connected, True))
        finally:
            browser.close()
        self.host.ask(f"destroy {window}")

    def write(self, name, text, times=1):
        """Writes a file of the served folder as an editor saves it: several writes in a row."""
        for i in range(times):
            with open(os.path.join(self.tmp, name), "w") as f:
                f.write(f"{text} {i}")
            time.sleep(0.02)

    def counting_page(self, window, how):
        """Serves the counting page: "start" serves without waiting for a page, "show" waits for
        the page's connection first; the page is connected when this returns."""
        self.assertEqual(self.host.ask(f"root {window} {self.host.path(self.tmp)}"), "1")
        if how == "start":
            url = self.host.ask(f"start {window} counting.html")
        else:
            self.assertEqual(self.host.ask(f"showb {window} 0 counting.html"), "1")
            url = "http://localhost:" + self.host.ask(f"port {window}") + "/counting.html"
        browser = DevTools(url)
        self.assertTrue(browser.wait_for(CONNECTED, True))
        self.assertEqual(browser.evaluate("sessionStorage.loads"), "1")
        return browser

    def settled_loads(self, browser):
        """The page's count of loads once no reload is on its way (a busy machine may deliver
        the last one late) and the page is connected again."""
        loads = None
        for _ in range(10):
            self.assertTrue(browser.wait_for(CONNECTED, True))
            time.sleep(1.5)
            now = browser.evaluate("sessionStorage.loads")
            if now == loads:
                break
            loads = now
        return int(loads)

    def test_changes_in_the_served_folder_reload_the_page_once_they_settle(self):
        os.mkdir(os.path.join(self.tmp, "sub"))
        self.host.ask("config 2 1")
        # a show waits for the page before it watches; a started server watches at once (and
        # turns the library's timeout off, so it comes second)
        for how in ("show", "start"):
            with self.subTest(how=how):
                window = self.host.ask("new")
                browser = self.counting_page(window, how)
                try:
                    # the monitor starts once the server has seen the page: single writes a
                    # second apart until one reloads it
                    for _ in range(20):
                        self.write("first.txt", "first")
                        if browser.wait_for("sessionStorage.loads !== '1'", True, seconds=1):
                            break
                    loads = self.settled_loads(browser)
                    # an editor's save: several writes, and a file in a folder below
                    self.write("notes.txt", "draft", times=5)
                    self.write("sub/part.txt", "part")
                    self.assertEqual(browser.wait_for("sessionStorage.loads", str(loads + 1)), str(loads + 1))
                    self.assertTrue(browser.wait_for(CONNECTED, True))
                    time.sleep(1.5)
                    self.assertEqual(browser.evaluate("sessionStorage.loads"), str(loads + 1))
                    # a later change reloads again: natively one deep in a folder made since
                    # the watch began; wine 8 reports no change below the watched folder itself
                    os.mkdir(os.path.join(self.tmp, "sub", "new"))
                    time.sleep(0.5)
                    self.write("late.txt" if self.host.emulated else "sub/new/late.txt", "late")
                    self.assertEqual(browser.wait_for("sessionStorage.loads", str(loads + 2)), str(loads + 2))
                finally:
                    browser.close()
                    # the next case's window is the first again
                    self.host.ask(f"destroy {window}")
                    shutil.rmtree(os.path.join(self.tmp, "sub", "new"), ignore_errors=True)

    def test_no_reload_without_the_option_or_from_a_window_that_is_not_the_first(self):
        for watch, lower_window in ((0, False), (1, True)):
            with self.subTest(watch=watch, lower_window=lower_window):
                self.host.ask(f"config 2 {watch}")
                lower = self.host.ask("new") if lower_window else None
                window = self.host.ask("new")
                browser = self.counting_page(window, "start")
                try:
                    self.write("notes.txt", "draft", times=3)
                    time.sleep(2)
                    self.assertEqual(browser.evaluate("sessionStorage.loads"), "1")
                finally:
                    browser.close()
                    for gone in (window, lower):
                        if gone is not None:
                            self.host.ask(f"destroy {gone}")

    def test_a_watching_window_ends_with_its_monitor(self):
        self.host.ask("config 2 1")
        before = int(self.host.ask("threads"))
        window = self.host.ask("new")
        self.assertEqual(self.host.ask(f"root {window} {self.host.path(self.tmp)}"), "1")
        self.assertTrue(self.host.ask(f"start {window}").startswith("http://localhost:"))
        self.write("notes.txt", "draft")
        self.host.ask(f"destroy {window}", seconds=10)
        self.write("notes.txt", "after")
        self.assertLessEqual(int(self.host.ask("threads")), before)
        self.assertEqual(self.host.ask("new"), window)  # the library still answers


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
