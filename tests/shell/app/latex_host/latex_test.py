#!/usr/bin/python3
"""The LaTeX preview in a real browser: a host program holds a started Tovrel (under wine), text
goes into its editor, the preview's page is loaded by Debian's headless chromium and read over
the DevTools protocol. MathJax comes from a network this machine cannot reach: what is checked is
the text that reaches the page. Usage: latex_test.py [emulator] host-program (environment:
WEBWIN_STANDIN, the bridge tests' browser stand-in, for the previews shown in a started browser).

The first tests serve the preview to a chromium of the test's own; the launched ones go the whole
way of the TeX command: the stand-in, registered as the only browser of the wine prefix for the
test's length, is started by the bridge on the preview's address and starts chromium there."""
import os
import shutil
import subprocess
import socket
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "webwin", "tests", "host"))
import standin  # noqa: E402
from browser_launch_test import DEFAULT_FLAGS  # noqa: E402
from browser_test import DevTools  # noqa: E402
from host_driver import Host  # noqa: E402

HOST_COMMAND = sys.argv[1:]
STANDIN = os.environ.get("WEBWIN_STANDIN", "")
APP_PATHS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\chrome.exe"
# ASCII, Chinese, and what would be markup if the page took the text as HTML.
TEXT = ("Euler: $e^{i\\pi} + 1 = 0$\n"
        "\u52fe\u80a1\u5b9a\u7406\uff1a\\(a^2 + b^2 = c^2\\)\n"
        "<script>window.hacked = 1</script> & <img src=x onerror=\"window.hacked = 2\"> &amp; &lt;b&gt;\n")
PAGE_PATHS = ("/", "/latex.html", "/index.html")
# Paths beside the preview's own: other spellings, other files, and ways out of the served folder.
PROBES = ["/LATEX.HTML", "/Index.html", "/latex.html/", "/nothing.txt", "/../../../../etc/passwd",
          "/..%2f..%2f..%2fetc%2fpasswd", "/%2e%2e/%2e%2e/windows/win.ini", "/Z:/etc/passwd",
          "/Z:%5cetc%5cpasswd", "/C:/windows/win.ini", "/..%5c..%5c..%5cwindows%5cwin.ini", "//etc/passwd",
          "/%25TEMP%25/", "/%", "/con"]


# The library's own answers beside the preview's: its icon.
ICON_SVG = b'<svg xmlns="http://www.w3.org/2000/svg"'


def request(port, path, cookie=None):
    """One GET with the path sent as it stands; (status, headers, body read to the end)."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        head = f"GET {path} HTTP/1.1\r\nHost: localhost:{port}\r\nConnection: close\r\n"
        if cookie:
            head += f"Cookie: {cookie}\r\n"
        s.sendall((head + "\r\n").encode("latin-1"))
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    return int(lines[0].split()[1]), headers, body


def port_open(port):
    with socket.socket() as s:
        s.settimeout(2)
        return s.connect_ex(("127.0.0.1", port)) == 0


def window_and_port_left(host, seconds):
    """The preview window and port the host reports once both are 0, or as they stand at the end."""
    deadline = time.monotonic() + seconds
    state = None
    while time.monotonic() < deadline:
        state = host.ask("state").split(" ")[:2]
        if state == ["0", "0"]:
            break
    return state


def assert_output_is_text(test, page):
    """The output box holds the text as text: no element made from it, no script of it ran
    (an image's error handler runs once its load has failed: given time to)."""
    test.assertEqual(page.evaluate("new Promise(r => setTimeout(() => r(typeof window.hacked), 500))"),
                     "undefined")
    test.assertEqual(page.evaluate("document.querySelectorAll('#output img, #output script').length"), 0)
    if page.evaluate("typeof (window.MathJax || {}).typesetPromise") != "function":
        test.assertEqual(page.evaluate("document.getElementById('output').textContent"), TEXT)
        test.assertEqual(page.evaluate("document.getElementById('output').childElementCount"), 0)


def browser_cookie(test, page, port):
    """The window's cookie the browser holds; a client without it is refused."""
    cookies = page.call("Network.getAllCookies").get("cookies", [])
    cookie = [f"{c['name']}={c['value']}" for c in cookies if c["name"] == "webwin_auth"]
    test.assertEqual(len(cookie), 1, cookies)
    test.assertEqual(request(port, "/get_latex_content")[0], 403)
    return cookie[0]


def assert_only_the_previews_paths(test, port, cookie):
    """Beside the preview's own paths only the library's icon is served; every probe answers 404."""
    status, headers, body = request(port, "/favicon.ico", cookie)
    test.assertEqual((status, headers.get("location"), body), (302, "favicon.svg", b""))
    status, headers, body = request(port, "/favicon.svg", cookie)
    test.assertEqual((status, headers.get("content-type")), (200, "image/svg+xml"))
    test.assertTrue(body.startswith(ICON_SVG), body)
    for probe in PROBES:
        with test.subTest(probe=probe):
            status, _, body = request(port, probe, cookie)
            test.assertEqual(status, 404)
            test.assertNotIn(b"root:", body)
            test.assertNotIn(b"[fonts]", body)


def port_closes(port, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not port_open(port):
            return True
        time.sleep(0.1)
    return False


class LatexPreview(unittest.TestCase):
    def setUp(self):
        self.host = Host(HOST_COMMAND)
        self.assertEqual(self.host.answer(60), "ready")
        self.browsers = []

    def tearDown(self):
        for browser in self.browsers:
            browser.close()
        self.host.close()

    def put_text(self, text):
        self.assertEqual(self.host.ask("text " + text.encode().hex()), "ok")

    def preview(self):
        """The preview as the TeX command makes it, served to a browser the test starts."""
        answer = self.host.ask("serve")
        self.assertRegex(answer, r"^\d+ \d+ [0-9a-f]*$")
        window, port, boxes = answer.split(" ")
        self.assertEqual(bytes.fromhex(boxes).decode(), "", "no message")
        self.assertNotEqual(window, "0")
        return int(port)

    def browse(self, port):
        browser = DevTools(f"http://localhost:{port}/")
        self.browsers.append(browser)
        status = "document.getElementById('status').className"
        self.assertEqual(browser.wait_for(status, "success", seconds=60), "success",
                         f"port open: {port_open(port)}; " +
                         str(browser.evaluate("location.href + ' ' + document.body.innerText")))
        return browser

    def test_page_shows_the_text_exactly_and_serves_only_its_paths(self):
        self.put_text(TEXT)
        port = self.preview()
        # The answers themselves, before any browser asked (and got a cookie).
        status, headers, body = request(port, "/get_latex_content")
        self.assertEqual((status, headers.get("content-type")), (200, "text/plain; charset=utf-8"))
        self.assertEqual(body, TEXT.encode())
        self.assertEqual(int(headers["content-length"]), len(TEXT.encode()))
        pages = [request(port, path) for path in PAGE_PATHS]
        for status, headers, body in pages:
            self.assertEqual((status, headers.get("content-type")), (200, "text/html; charset=utf-8"))
            self.assertEqual(int(headers["content-length"]), len(body))
            self.assertEqual(body, pages[0][2])
        self.assertIn(b"<title>LaTeX Preview</title>", pages[0][2])

        browser = self.browse(port)
        self.assertEqual(browser.evaluate("document.getElementById('inputText').value"), TEXT)
        self.assertEqual(browser.evaluate("document.getElementById('status').textContent"),
                         f"?\u52a0\u8f7d\u6210\u529f\uff08{len(TEXT)} \u5b57\u7b26\uff09")
        assert_output_is_text(self, browser)
        # The bridge's binding answers the same text.
        self.assertTrue(browser.wait_for("globalThis.webwin !== undefined && webwin.isConnected()", True))
        self.assertEqual(browser.evaluate("webwin.call('get_latex_content')"), TEXT)

        # Authentication stays on, and with the cookie nothing beyond the preview's own paths
        # is served.
        cookie = browser_cookie(self, browser, port)
        self.assertEqual(request(port, "/get_latex_content", cookie)[2], TEXT.encode())
        assert_only_the_previews_paths(self, port, cookie)

    def test_the_page_reports_what_it_could_not_load(self):
        cases = [
            # (editor text, what the page's request for the text meets, text area, status line)
            (" \n\t \n", None, "\uff08\u7f16\u8f91\u5668\u4e2d\u6ca1\u6709 LaTeX \u5185\u5bb9\uff09",
             "?? \u672a\u627e\u5230 LaTeX \u5185\u5bb9"),
            (TEXT, ("Fetch.fulfillRequest", {"responseCode": 500}),
             "\u52a0\u8f7d\u5931\u8d25: HTTP error: 500", "? \u52a0\u8f7d\u5931\u8d25"),
            (TEXT, ("Fetch.failRequest", {"errorReason": "Failed"}),
             "\u52a0\u8f7d\u5931\u8d25: Network error", "? \u52a0\u8f7d\u5931\u8d25"),
        ]
        status = "document.getElementById('status')"
        for text, answer, input_text, status_text in cases:
            with self.subTest(answer=answer):
                self.put_text(text)
                port = self.preview()
                browser = DevTools(f"http://localhost:{port}/")
                self.browsers.append(browser)
                if answer is not None:
                    # the page asks again once reloaded; its request is answered here
                    self.assertEqual(browser.wait_for(status + ".className", "success", seconds=60), "success")
                    browser.call("Fetch.enable", {"patterns": [{"urlPattern": "*/get_latex_content*"}]})
                    browser.call("Page.reload")
                    paused = browser.wait_event("Fetch.requestPaused", seconds=60)
                    self.assertIsNotNone(paused)
                    method, params = answer
                    browser.call(method, dict(params, requestId=paused["requestId"]))
                self.assertEqual(browser.wait_for(status + ".className", "error", seconds=60), "error")
                self.assertEqual(browser.evaluate(status + ".textContent"), status_text)
                self.assertEqual(browser.evaluate("document.getElementById('inputText').value"), input_text)

    def test_selection_second_preview_and_close_button(self):
        text = "abc\n\u4e2d\u6587 $x$\nzzz"
        self.put_text(text)
        first = self.preview()
        self.assertEqual(self.browse(first).evaluate("document.getElementById('inputText').value"), text)
        # Positions count bytes: the second line is bytes 4 to 14.
        self.assertEqual(self.host.ask("select 4 14"), "ok")
        second = self.preview()
        self.assertTrue(port_closes(first), "the first preview's server still answers")
        browser = self.browse(second)
        self.assertEqual(browser.evaluate("document.getElementById('inputText').value"), "\u4e2d\u6587 $x$")
        # The close button's request closes the preview's window and ends its server.
        browser.evaluate("document.getElementById('close').click()")
        self.assertEqual(window_and_port_left(self.host, 10), ["0", "0"])
        self.assertTrue(port_closes(second))


def wine_reg(*arguments):
    """wine's "reg" in the test's prefix; whether it succeeded."""
    return subprocess.run([HOST_COMMAND[0], "reg", *arguments], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=120, check=False).returncode == 0


class StandInBrowser:
    """A copy of the stand-in registered as Chromium in the prefix (HKCU "App Paths"), while the
    object lives: the tests of the same prefix that count on finding no browser run at other
    times (this test runs alone), and scripts/wine-ctest removes a registration that a killed
    run left behind."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="kavlo-latex-browser-")
        self.chromium = os.path.join(self.tmp, "chromium")
        # read by the stand-in, which the host's bridge starts: set before the host starts
        os.environ["WEBWIN_STANDIN_CHROMIUM"] = self.chromium
        folder = os.path.join(self.tmp, "chromium-install")
        os.makedirs(folder)
        self.executable = os.path.join(folder, "chrome.exe")
        shutil.copy(STANDIN, self.executable)
        if not wine_reg("add", APP_PATHS, "/v", "Path", "/d", standin.windows_path(folder), "/f"):
            self.close()
            raise RuntimeError("the stand-in could not be registered")

    def starts(self, count):
        """The stand-in's starts, once there are `count` of them."""
        lines = standin.records(self.executable, count)
        if lines is None:
            raise AssertionError(f"the browser was started fewer than {count} times")
        return lines

    def close(self):
        wine_reg("delete", APP_PATHS, "/f")
        standin.end_chromiums(self.chromium)
        shutil.rmtree(self.tmp, ignore_errors=True)


class LaunchedPreview(unittest.TestCase):
    """The TeX command as the toolbar gives it, shown in the browser the bridge starts."""

    @classmethod
    def setUpClass(cls):
        if len(HOST_COMMAND) < 2 or not STANDIN:
            raise unittest.SkipTest("runs the windows host under wine, with the browser stand-in")

    def setUp(self):
        self.browser = StandInBrowser()
        self.addCleanup(self.browser.close)
        self.host = Host(HOST_COMMAND)
        self.addCleanup(self.host.close)
        self.assertEqual(self.host.answer(60), "ready")
        self.pages = []
        self.addCleanup(lambda: [page.close() for page in self.pages])

    def put_text(self, text):
        self.assertEqual(self.host.ask("text " + text.encode().hex()), "ok")

    def press_tex(self, starts):
        """The command, which starts the browser for the `starts`-th time: the preview's port and
        the stand-in's record of that start."""
        answer = self.host.ask("tex", seconds=120)
        self.assertRegex(answer, r"^\d+ \d+ \d+ \d+ [0-9a-f]*$")
        _, _, window, port, boxes = answer.split(" ")
        self.assertEqual(bytes.fromhex(boxes).decode(), "", "no message")
        self.assertNotEqual(window, "0")
        self.assertNotEqual(port, "0")
        record = self.browser.starts(starts)[starts - 1]
        # the best browser, with the bridge's own profile and flags, as an application window
        self.assertRegex(record["args"][0], r"^--user-data-dir=C:\\users\\[^\\]+\\\.Webwin\\WebwinChromiumProfile$")
        # placed by the bridge (centred on the screen)
        args = record["args"][1:]
        self.assertRegex(args[len(DEFAULT_FLAGS)], r"^--window-position=\d+,\d+$")
        del args[len(DEFAULT_FLAGS)]
        self.assertEqual(args, DEFAULT_FLAGS + ["--no-proxy-server", f"--app=http://localhost:{port}"])
        return int(port), record

    def page(self, port, record):
        """The preview's page in the stand-in's chromium, once its text has arrived."""
        page = standin.page_of(record, f"http://localhost:{port}")
        self.pages.append(page)
        self.assertEqual(page.wait_for("document.getElementById('status').className", "success", seconds=60),
                         "success", str(page.evaluate("location.href + ' ' + document.body.innerText")))
        return page

    def alive(self, record):
        return self.host.ask(f"alive {record['pid']}") == "1"

    def wait_ended(self, record, seconds=20):
        deadline = time.monotonic() + seconds
        while self.alive(record) and time.monotonic() < deadline:
            time.sleep(0.1)
        return not self.alive(record)

    def test_the_browser_shows_the_text_and_the_window_serves_only_its_paths(self):
        self.put_text(TEXT)
        port, record = self.press_tex(1)
        page = self.page(port, record)
        self.assertEqual(page.evaluate("document.getElementById('inputText').value"), TEXT)
        assert_output_is_text(self, page)

        # The window's answers to a client holding the browser's cookie.
        cookie = browser_cookie(self, page, port)
        status, headers, body = request(port, "/get_latex_content", cookie)
        self.assertEqual((status, headers.get("content-type")), (200, "text/plain; charset=utf-8"))
        self.assertEqual(body, TEXT.encode())
        self.assertEqual(int(headers["content-length"]), len(TEXT.encode()))
        self.assertGreater(len(TEXT.encode()), len(TEXT), "the text counts more bytes than characters")
        pages = [request(port, path, cookie) for path in PAGE_PATHS]
        for path, (status, headers, body) in zip(PAGE_PATHS, pages):
            with self.subTest(path=path):
                self.assertEqual((status, headers.get("content-type")), (200, "text/html; charset=utf-8"))
                self.assertEqual(int(headers["content-length"]), len(body))
                self.assertEqual(body, pages[0][2])
        assert_only_the_previews_paths(self, port, cookie)

        # The preview leaves the library's settings to the program's other windows: a show of
        # another window still returns once its page has connected.
        self.assertEqual(self.host.ask("othershow", seconds=120), "1 1")
        self.browser.starts(2)

    def test_selection_second_preview_and_close_button(self):
        text = "abc\n\u4e2d\u6587 $x$\nzzz"
        self.put_text(text)
        first, first_start = self.press_tex(1)
        self.assertEqual(self.page(first, first_start).evaluate("document.getElementById('inputText').value"), text)
        # Positions count bytes: the second line is bytes 4 to 14.
        self.assertEqual(self.host.ask("select 4 14"), "ok")
        second, second_start = self.press_tex(2)
        # the first preview's window went before the second was made: its server, its browser
        self.assertTrue(port_closes(first), "the first preview's server still answers")
        self.assertTrue(self.wait_ended(first_start), "the first preview's browser still runs")
        page = self.page(second, second_start)
        self.assertEqual(page.evaluate("document.getElementById('inputText').value"), "\u4e2d\u6587 $x$")
        self.assertTrue(self.alive(second_start))

        # The close button's request closes the preview's window: its server and its browser end.
        page.evaluate("document.getElementById('close').click()")
        self.assertEqual(window_and_port_left(self.host, 20), ["0", "0"])
        self.assertTrue(port_closes(second))
        self.assertTrue(self.wait_ended(second_start), "the closed preview's browser still runs")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
