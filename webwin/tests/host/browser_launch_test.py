#!/usr/bin/python3
"""Browsers started for real under wine. No Windows browser installs under wine: a stand-in
program of the tests (browser_standin.cpp) is copied under a browser's executable name and
registered where the bridge looks ("App Paths" in the registry of this test's own wine prefix,
or the browser folder). It logs its command line and starts Debian's headless chromium on the
window's address, so discovery, flags, profile folders, the launch, the page's connection and the
shutdown all run. Usage: browser_launch_test.py wine host-program (environment: WEBWIN_STANDIN,
the stand-in's path; WEBWIN_TEST_PREFIX, the wine prefix of this test)."""
import ntpath
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import standin
from host_driver import Host
from standin import windows_path

HOST_COMMAND = sys.argv[1:]
STANDIN = os.environ.get("WEBWIN_STANDIN", "")
WEBVIEW_STANDIN = os.environ.get("WEBVIEW_STANDIN_DIR", "")
PREFIX = os.environ.get("WEBWIN_TEST_PREFIX", "")
QUIET = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
BROWSERS = [2, 3, 4, 6, 8, 9, 10, 11]
NOT_BROWSERS = [0, 1, 5, 7, 12, 13, 14, 99]
PAGE = ('<!DOCTYPE html><html><head><script src="webwin.js"></script></head>'
        '<body><p id="s">bridge page</p></body></html>')
STANDIN_WINDOW = "KavloBrowserStandIn"
WINE_ADDRESS_HANDLER = r'"C:\windows\system32\winebrowser.exe" "%1"'
DEFAULT_FLAGS = ["--no-first-run", "--safe-mode", "--disable-extensions", "--disable-background-mode",
                 "--disable-plugins", "--disable-plugins-discovery", "--disable-translate",
                 "--disable-features=Translate", "--bwsi", "--disable-sync", "--disable-sync-preferences",
                 "--disable-component-update", "--allow-insecure-localhost",
                 "--auto-accept-camera-and-microphone-capture"]


def setUpModule():
    if len(HOST_COMMAND) < 2 or not STANDIN or not PREFIX:
        raise unittest.SkipTest("runs the windows host under wine")
    # A prefix of this test's own: the browsers registered here are seen by no other test.
    os.environ["WINEPREFIX"] = PREFIX
    os.makedirs(PREFIX, exist_ok=True)
    subprocess.run(["wineserver", "-p"], **QUIET, check=False)
    subprocess.run(["wineboot", "-i"], **QUIET, check=False, timeout=600)
    # wine's default handler for addresses opens nothing here (it would start a Linux browser);
    # it is wine's own again, whatever a test cut short left
    subprocess.run([HOST_COMMAND[0], "reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/d", "",
                    "/f"], **QUIET, check=False, timeout=120)
    set_address_handler(WINE_ADDRESS_HANDLER)


def wine_reg(*arguments):
    """wine's "reg" in this test's prefix; whether it succeeded."""
    return subprocess.run([HOST_COMMAND[0], "reg", *arguments], **QUIET, check=False, timeout=120).returncode == 0


def set_address_handler(command):
    """The system's handler for http and https addresses; whether it was set."""
    keys = [rf"HKLM\Software\Classes\{scheme}\shell\open\command" for scheme in ("http", "https")]
    return all([wine_reg("add", key, "/ve", "/d", command, "/f") for key in keys])


def tearDownModule():
    subprocess.run(["wineserver", "-k"], **QUIET, check=False)


def linux_path(windows):
    return standin.linux_path(PREFIX, windows)


class BrowserCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="webwin-launch-")
        self.chromium = os.path.join(self.tmp, "chromium")
        os.environ["WEBWIN_STANDIN_CHROMIUM"] = self.chromium
        self.host = Host(HOST_COMMAND)
        self.host.ask("regclear")

    def tearDown(self):
        self.host.ask("regclear")
        self.host.close()
        self.end_chromiums()
        shutil.rmtree(self.tmp, ignore_errors=True)
        shutil.rmtree(os.path.join(self.user_folder(), ".Webwin"), ignore_errors=True)

    def end_chromiums(self):
        """The Linux chromiums the stand-ins started (each in a folder of this test)."""
        standin.end_chromiums(self.chromium)

    def user_folder(self):
        users = os.path.join(PREFIX, "drive_c", "users")
        names = [name for name in os.listdir(users) if name.lower() != "public"]
        return os.path.join(users, names[0])

    def standin(self, executable, folder):
        """A copy of the stand-in as `folder`/`executable`; its Windows path."""
        path = os.path.join(self.tmp, folder, executable)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copy(STANDIN, path)
        return windows_path(path)

    def records(self, windows, count=1, seconds=30):
        """The stand-in's log lines, once it has written `count`."""
        lines = standin.records(linux_path(windows), count, seconds)
        if lines is None:
            self.fail(f"the stand-in {windows} logged fewer than {count} starts")
        return lines

    def page_of(self, record, address):
        """The page of the chromium a stand-in started."""
        return standin.page_of(record, address)

    def wait_host(self, line, expected, seconds=20):
        deadline = time.monotonic() + seconds
        answer = self.host.ask(line)
        while answer != expected and time.monotonic() < deadline:
            time.sleep(0.1)
            answer = self.host.ask(line)
        return answer

    def register(self, root, executable, value, data):
        self.assertEqual(self.host.ask(f"regset {root} {executable} {value} {data}"), "1")

    def port_answers(self, window):
        try:
            socket.create_connection(("127.0.0.1", int(self.host.ask(f"port {window}"))), timeout=2).close()
            return True
        except OSError:
            return False


class Discovery(BrowserCase):
    def exist(self):
        return {browser: self.host.ask(f"exist {browser}") for browser in BROWSERS + NOT_BROWSERS}

    def test_none_one_and_several_registered(self):
        window = self.host.ask("new")
        self.assertEqual(set(self.exist().values()), {"0"})
        self.assertEqual(self.host.ask(f"best {window}"), "1")
        # nothing to start: the show says so at once instead of waiting a minute for a page (on a
        # loaded machine the system's address handler and the windowing side of wine take seconds)
        self.host.ask("timeout 60")
        for show in (f"showb {window} 2 {PAGE}", f"showb {window} 12 {PAGE}", f"show {window} {PAGE}"):
            started = time.monotonic()
            self.assertEqual(self.host.ask(show, seconds=90), "0", show)
            self.assertLess(time.monotonic() - started, 20, show)

        # one browser, then more: the best is the first installed of Chrome, Edge, Epic, Vivaldi,
        # Brave, Firefox, Yandex, Chromium
        chromium = os.path.join(self.tmp, "chromium-install")
        chrome = os.path.join(self.tmp, "chrome-install")
        self.standin("chrome.exe", "chromium-install")
        self.standin("chrome.exe", "chrome-install")
        open(os.path.join(chrome, "master_preferences"), "w").close()
        steps = [
            # (what, registration, the ids found, the best)
            ("Brave", ("HKCU", "brave.exe", "-", self.standin("brave.exe", "brave")), {8}, 8),
            ("Yandex after Brave", ("HKCU", "browser.exe", "-", self.standin("browser.exe", "yandex")), {8, 11}, 8),
            ("a chrome.exe without Google's files is Chromium",
             ("HKCU", "chrome.exe", "Path", windows_path(chromium)), {6, 8, 11}, 8),
            ("Edge before Brave", ("HKLM", "msedge.exe", "-", self.standin("msedge.exe", "edge")), {4, 6, 8, 11}, 4),
            ("a registered file that is not there", ("HKLM", "firefox.exe", "-", r"Z:\nowhere\firefox.exe"),
             {4, 6, 8, 11}, 4),
            ("Chrome, the folder with master_preferences, first of all",
             ("HKLM", "chrome.exe", "Path", windows_path(chrome)), {2, 4, 6, 8, 11}, 2),
        ]
        for what, registration, found, best in steps:
            self.register(*registration)
            exist = self.exist()
            self.assertEqual({browser for browser, answer in exist.items() if answer == "1"}, found, what)
            self.assertEqual(self.host.ask(f"best {self.host.ask('new')}"), str(best), what)

        # the browser folder is looked in first, without any registration
        self.standin("epic.exe", "folder")
        self.host.ask(f"browserfolder {windows_path(os.path.join(self.tmp, 'folder'))}")
        self.assertEqual(self.host.ask("exist 10"), "1")
        self.assertEqual(self.host.ask("exist 9"), "0")
        # a running browser comes before the installed ones
        vivaldi = self.standin("vivaldi.exe", "vivaldi")
        self.register("HKLM", "vivaldi.exe", "-", vivaldi)
        self.assertEqual(self.host.ask(f"best {self.host.ask('new')}"), "2")
        self.assertNotEqual(self.host.ask(f"startprogram {vivaldi} --running"), "0")
        self.assertEqual(self.host.ask(f"best {self.host.ask('new')}"), "9")
        self.host.ask("endprograms")


class Show(BrowserCase):
    def setUp(self):
        super().setUp()
        self.browser = self.standin("chrome.exe", "chromium-install")
        self.register("HKCU", "chrome.exe", "Path", ntpath.dirname(self.browser))

    def test_a_show_runs_in_the_browser_until_the_window_goes(self):
        window = self.host.ask("new")
        self.host.ask("timeout 60")
        self.assertEqual(self.host.ask(f"show {window} {PAGE}", seconds=90), "1")
        port = self.host.ask(f"port {window}")
        address = f"http://localhost:{port}"
        record = self.records(self.browser)[-1]
        profile = record["args"][0]
        self.assertRegex(profile, r"^--user-data-dir=C:\\users\\[^\\]+\\\.Webwin\\WebwinChromiumProfile$")
        width, height = (int(n) for n in self.host.ask("screen").split())
        centred = f"--window-position={(width - 800) // 2},{(height - 600) // 2}"
        self.assertEqual(record["args"][1:], DEFAULT_FLAGS + [centred, "--no-proxy-server", "--app=" + address])
        self.assertEqual(self.host.ask(f"best {window}"), "6")

        page = self.page_of(record, address)
        try:
            self.assertTrue(page.wait_for("globalThis.webwin !== undefined && webwin.isConnected()", True))
            self.assertEqual(page.evaluate("document.getElementById('s').textContent"), "bridge page")
        finally:
            page.close()
        self.assertEqual(self.host.ask(f"shown {window}"), "1")

        # The window's end ends the browser process the library started, and nothing else: not a
        # program whose command line holds the same address, not the host.
        decoy = self.host.ask(f"startprogram {self.standin('decoy.exe', 'decoy')} --not-app {address}/")
        self.assertNotEqual(decoy, "0")
        self.assertEqual(self.host.ask(f"alive {record['pid']}"), "1")
        self.host.ask(f"destroy {window}")
        self.assertEqual(self.wait_host(f"alive {record['pid']}", "0"), "0")
        self.assertEqual(self.host.ask(f"alive {decoy}"), "1")
        self.host.ask("endprograms")

    def test_texts_reach_the_browser_as_whole_arguments(self):
        self.host.ask("config 0 0")  # the shows do not wait for the pages
        folder = os.path.join(self.tmp, "my profile & 100% ^'x'")
        cases = [
            # (profile "name|folder", content, the profile argument expected, the address expected)
            (f"n a&me|{windows_path(folder)}", "https://example.invalid/a b&c=\"d\"|e",
             "--user-data-dir=" + windows_path(folder), "https://example.invalid/a b&c=\"d\"|e"),
            (None, "my page & more.html", None, "http://localhost:{port}/my%20page%20%26%20more.html"),
            ("|", PAGE, "", "http://localhost:{port}"),  # the browser's own profile: no folder argument
        ]
        for count, (profile, content, expected_profile, expected_address) in enumerate(cases, start=1):
            window = self.host.ask("new")
            if profile is not None:
                self.host.ask(f"profile {window} {profile}")
            self.assertEqual(self.host.ask(f"show {window} {content}"), "1", content)
            address = expected_address.format(port=self.host.ask(f"port {window}"))
            args = self.records(self.browser, count)[-1]["args"]
            self.assertEqual(args[-1], "--app=" + address, content)
            if expected_profile == "":
                self.assertFalse([a for a in args if a.startswith("--user-data-dir")], content)
            elif expected_profile is not None:
                self.assertEqual(args[0], expected_profile, content)
        self.assertTrue(os.path.isdir(folder))  # made by the profile setter

        # a profile with a name and no folder cannot start a browser (asked for by its id: for
        # any browser the show would go on to the system's handler, whose end a loaded machine
        # may not see within the show's wait)
        window = self.host.ask("new")
        self.host.ask(f"profile {window} name|")
        self.assertEqual(self.host.ask(f"showb {window} 6 {PAGE}"), "0")

    def test_window_settings_reach_the_command_line(self):
        self.host.ask("config 0 0")
        width, height = (int(n) for n in self.host.ask("screen").split())
        centred = f"--window-position={(width - 800) // 2},{(height - 600) // 2}"
        app = "--app=http://localhost:{port}"
        cases = [
            # (settings, the arguments after the profile folder)
            # a new window opens centred on the screen, for the size it has when it is shown
            ([], DEFAULT_FLAGS + [centred, "--no-proxy-server", app]),
            (["size {w} 1000 700"], DEFAULT_FLAGS + ["--window-size=1000,700",
                                                     f"--window-position={(width - 1000) // 2},{(height - 700) // 2}",
                                                     "--no-proxy-server", app]),
            (["size {w} 1024 768", "position {w} 40 50"],
             DEFAULT_FLAGS + ["--window-size=1024,768", "--window-position=40,50", "--no-proxy-server", app]),
            # a refused size or position clears the one set before: no argument at all
            (["size {w} 1024 768", "size {w} 99 600", "position {w} 3000 1800"],
             DEFAULT_FLAGS + ["--window-position=3000,1800", "--no-proxy-server", app]),
            (["size {w} 3840 2160", "position {w} 40 50", "position {w} 3001 0"],
             DEFAULT_FLAGS + ["--window-size=3840,2160", "--no-proxy-server", app]),
            (["center {w}"], DEFAULT_FLAGS + [centred, "--no-proxy-server", app]),
            # wider than the screen: centring gives no position
            (["position {w} 40 50", "size {w} 3840 2160", "center {w}"],
             DEFAULT_FLAGS + ["--window-size=3840,2160", "--no-proxy-server", app]),
            (["flag {w} kiosk 1", "flag {w} highcontrast 0", "proxy {w} http://127.0.0.1:9"],
             DEFAULT_FLAGS + ["--chrome-frame", "--kiosk", "--disable-features=ForcedColors", centred,
                              "--proxy-server=http://127.0.0.1:9", app]),
            # the program's own parameters take the place of the default flags
            (['params {w} --one "two three" --x=&calc'], [centred, "--one", "two three", "--x=&calc", app]),
        ]
        for count, (settings, expected) in enumerate(cases, start=1):
            window = self.host.ask("new")
            for setting in settings:
                self.host.ask(setting.format(w=window))
            self.assertEqual(self.host.ask(f"show {window} {PAGE}"), "1", settings)
            port = self.host.ask(f"port {window}")
            args = self.records(self.browser, count)[-1]["args"]
            self.assertTrue(args[0].startswith("--user-data-dir="), settings)
            self.assertEqual(args[1:], [a.format(port=port) for a in expected], settings)
            self.host.ask(f"destroy {window}")

    def test_profile_folders_are_removed_only_inside_the_librarys_folder(self):
        self.host.ask("config 0 0")
        outside = os.path.join(self.tmp, "own profile")
        library = os.path.join(self.user_folder(), ".Webwin")
        mine = os.path.join(library, "Mine")
        cases = [
            # (profile, removed)
            (None, True),                                   # the library's own
            (f"n|{windows_path(outside)}", False),          # the program's, elsewhere: never
            (f"n|C:\\users\\{os.path.basename(self.user_folder())}\\.Webwin\\Mine", True),
        ]
        for count, (profile, removed) in enumerate(cases, start=1):
            window = self.host.ask("new")
            if profile is not None:
                self.host.ask(f"profile {window} {profile}")
            self.assertEqual(self.host.ask(f"show {window} {PAGE}"), "1")
            folder = linux_path(self.records(self.browser, count)[-1]["args"][0][len("--user-data-dir="):])
            os.makedirs(os.path.join(folder, "Default"), exist_ok=True)
            with open(os.path.join(folder, "Default", "Preferences"), "w") as f:
                f.write("{}")
            self.host.ask(f"deleteprofile {window}")
            self.assertEqual(not os.path.exists(folder), removed, profile)
            self.assertTrue(os.path.isdir(library))
        self.assertFalse(os.path.exists(mine))
        self.assertTrue(os.path.isdir(outside))

    def test_all_profile_folders_of_the_windows_are_removed(self):
        self.host.ask("config 0 0")
        edge = self.standin("msedge.exe", "edge-install")
        self.register("HKCU", "msedge.exe", "-", edge)
        own = os.path.join(self.tmp, "own profile")
        shows = [  # (browser id, its stand-in, profile)
            (6, self.browser, None), (4, edge, None), (6, self.browser, f"n|{windows_path(own)}")]
        folders = []
        for browser, executable, profile in shows:
            window = self.host.ask("new")
            if profile is not None:
                self.host.ask(f"profile {window} {profile}")
            self.assertEqual(self.host.ask(f"showb {window} {browser} {PAGE}"), "1", browser)
            starts = sum(1 for _, other, _ in shows[:len(folders) + 1] if other == executable)
            folder = linux_path(self.records(executable, starts)[-1]["args"][0][len("--user-data-dir="):])
            os.makedirs(os.path.join(folder, "Default"), exist_ok=True)
            folders.append(folder)
        self.host.ask("new")  # never shown: no profile to remove
        self.host.ask("deleteall")
        self.assertEqual([os.path.basename(folder) for folder in folders[:2]],
                         ["WebwinChromiumProfile", "WebwinEdgeProfile"])
        self.assertEqual([os.path.exists(folder) for folder in folders], [False, False, True])
        # the program's own folder lies outside the library's and stays, however often asked
        self.host.ask("deleteall")
        self.assertTrue(os.path.isdir(own))


class NativeSide(BrowserCase):
    """What the program reaches of a window shown in a browser: its process, its window, the front."""

    def setUp(self):
        super().setUp()
        self.browser = self.standin("chrome.exe", "chromium-install")
        self.register("HKCU", "chrome.exe", "Path", ntpath.dirname(self.browser))
        self.host.ask("timeout 60")

    def show(self, count, *settings):
        """A new window shown in a new browser: the window and the browser's process id."""
        window = self.host.ask("new")
        for setting in settings:
            self.host.ask(setting.format(w=window))
        self.assertEqual(self.host.ask(f"show {window} {PAGE}", seconds=90), "1")
        return window, self.records(self.browser, count)[-1]["pid"]

    def front(self, pid):
        """The browser's window in front (the browser takes it once it has seen the request)."""
        self.assertEqual(self.wait_host("foreground", f"{pid} {STANDIN_WINDOW}"), f"{pid} {STANDIN_WINDOW}")

    def stays_in_front(self, pid):
        time.sleep(1)
        self.assertEqual(self.host.ask("foreground"), f"{pid} {STANDIN_WINDOW}")

    def test_a_show_brings_the_browser_to_the_front(self):
        first, first_pid = self.show(1)
        # the stand-in opens its window behind the others: the show brought it to the front
        self.front(first_pid)
        second, second_pid = self.show(2)
        self.front(second_pid)
        # a hidden window stays behind
        _, hidden_pid = self.show(3, "flag {w} hide 1")
        self.assertNotEqual(hidden_pid, second_pid)
        self.stays_in_front(second_pid)

        own = self.host.ask(f"pids {first}").split()[2]
        for window, pid in ((first, first_pid), (second, second_pid)):
            self.assertEqual(self.host.ask(f"pids {window}"), f"{pid} {own} {own}")
            self.assertEqual(self.host.ask(f"hwnd {window}"), f"{pid} {STANDIN_WINDOW}")
        self.host.ask(f"focus {first}")
        self.front(first_pid)

        # once its browser has ended, the window has no process or native window, and focus
        # leaves the front as it is
        self.host.ask(f"focus {second}")
        self.front(second_pid)
        self.assertEqual(self.host.ask(f"endpid {first_pid}"), "1")
        self.host.ask(f"focus {first}")
        self.stays_in_front(second_pid)
        self.assertEqual(self.host.ask(f"pids {first}"), f"0 {own} {own}")
        self.assertEqual(self.host.ask(f"hwnd {first}"), "-")


class WithoutPage(BrowserCase):
    """A browser that shows no page: the stand-in starts no chromium for it."""

    def setUp(self):
        super().setUp()
        self.browser = self.standin("chrome.exe", "chromium-install")
        self.register("HKCU", "chrome.exe", "Path", ntpath.dirname(self.browser))
        self.host.ask("setenv WEBWIN_STANDIN_CHROMIUM")

    def test_the_server_gives_up_and_ends_the_browser(self):
        self.host.ask("timeout 2")
        window = self.host.ask("new")
        started = time.monotonic()
        self.assertEqual(self.host.ask(f"show {window} {PAGE}"), "0")
        self.assertLess(time.monotonic() - started, 15)
        pid = self.records(self.browser)[-1]["pid"]
        self.assertEqual(self.wait_host(f"alive {pid}", "0"), "0")
        self.assertEqual(self.host.ask(f"shown {window}"), "0")
        deadline = time.monotonic() + 20
        while self.port_answers(window) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertFalse(self.port_answers(window))

    def test_a_browser_of_an_earlier_show_ends_with_the_window(self):
        self.host.ask("config 0 0")
        self.host.ask("timeout 60")
        window = self.host.ask("new")
        self.assertEqual(self.host.ask(f"show {window} {PAGE}"), "1")
        self.assertEqual(self.host.ask(f"show {window} {PAGE}"), "1")
        pids = [record["pid"] for record in self.records(self.browser, 2)]
        self.assertNotEqual(pids[0], pids[1])
        self.assertEqual([self.host.ask(f"alive {pid}") for pid in pids], ["1", "1"])
        self.host.ask(f"destroy {window}")
        self.assertEqual([self.wait_host(f"alive {pid}", "0") for pid in pids], ["0", "0"])


class SystemHandler(BrowserCase):
    """The system's handler for addresses, here the stand-in registered for "http" in this
    test's own prefix: what webwin_open_url uses, and a show for any browser when none is
    installed."""

    def setUp(self):
        super().setUp()
        self.handler = self.standin("handler.exe", "handler")
        self.addCleanup(set_address_handler, WINE_ADDRESS_HANDLER)
        self.assertTrue(set_address_handler(f'"{self.handler}" "%1"'))

    def handler_starts(self, count):
        return self.records(self.handler, count)

    def test_addresses_open_in_the_systems_browser(self):
        address = "https://example.invalid/a?c=1&d=%22e%22"
        self.host.ask(f"openurl {address}")
        record = self.handler_starts(1)[-1]
        self.assertEqual(record["args"], [address])
        self.assertEqual(self.host.ask(f"endpid {record['pid']}"), "1")

        # no browser is installed: a show for any browser goes to the handler; one for a
        # named browser does not
        self.host.ask("timeout 60")
        window = self.host.ask("new")
        self.assertEqual(self.host.ask(f"showb {window} 2 {PAGE}"), "0")
        self.assertEqual(self.host.ask(f"show {window} {PAGE}", seconds=90), "1")
        port = self.host.ask(f"port {window}")
        record = self.handler_starts(2)[-1]
        self.assertEqual(record["args"], [f"http://localhost:{port}"])
        page = self.page_of(record, f"http://localhost:{port}")
        try:
            self.assertTrue(page.wait_for("globalThis.webwin !== undefined && webwin.isConnected()", True))
        finally:
            page.close()
        # the user's own browser is not the library's to end
        self.host.ask(f"destroy {window}")
        self.assertEqual(self.host.ask(f"alive {record['pid']}"), "1")
        self.assertEqual(self.host.ask(f"endpid {record['pid']}"), "1")


@unittest.skipUnless(WEBVIEW_STANDIN, "needs the WebView2 loader's stand-in")
class WebViewRefused(BrowserCase):
    def test_a_window_the_webview_runtime_failed_shows_in_a_browser(self):
        browser = self.standin("chrome.exe", "chromium-install")
        self.register("HKCU", "chrome.exe", "Path", ntpath.dirname(browser))
        self.assertEqual(self.host.ask(f"loaderdir {windows_path(WEBVIEW_STANDIN)}"), "1")
        self.assertEqual(self.host.ask("exist 13"), "1")
        self.host.ask("timeout 60")
        # the runtime refuses at once, or fails the host after the show has taken it (the next
        # show for any browser then looks for a browser again)
        for count, mode in enumerate(("refuse", "no-controller"), start=1):
            self.host.ask(f"setenv KAVLO_WEBVIEW_MODE {mode}")
            window = self.host.ask("new")
            self.assertEqual(self.host.ask(f"wv {window} {PAGE}"), "0", mode)
            self.assertEqual(self.host.ask("hostwindows"), "-", mode)
            self.assertEqual(self.host.ask(f"show {window} {PAGE}", seconds=90), "1", mode)
            port = self.host.ask(f"port {window}")
            record = self.records(browser, count)[-1]
            self.assertEqual(record["args"][-1], f"--app=http://localhost:{port}", mode)
            page = self.page_of(record, f"http://localhost:{port}")
            try:
                self.assertTrue(page.wait_for("globalThis.webwin !== undefined && webwin.isConnected()", True))
            finally:
                page.close()
            self.assertEqual(self.host.ask("hostwindows"), "-", mode)
            self.host.ask(f"destroy {window}")
            self.assertEqual(self.wait_host(f"alive {record['pid']}", "0"), "0", mode)


class Firefox(BrowserCase):
    """Firefox's profile is made with its own "-CreateProfile" (the stand-in makes the folder and
    the profiles.ini section as Firefox does), prepared once, reused, and made anew when
    profiles.ini no longer lists it."""

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.mozilla(), ignore_errors=True)

    def mozilla(self):
        return os.path.join(self.user_folder(), "AppData", "Roaming", "Mozilla")

    def test_the_profile_is_made_once_and_reused(self):
        firefox = self.standin("firefox.exe", "firefox")
        self.register("HKLM", "firefox.exe", "-", firefox)
        self.host.ask("config 0 0")
        self.host.ask("timeout 60")
        ini = os.path.join(self.mozilla(), "Firefox", "profiles.ini")
        prefs = ('user_pref("toolkit.legacyUserProfileCustomizations.stylesheets", true);'
                 'user_pref("browser.shell.checkDefaultBrowser", false);'
                 'user_pref("browser.tabs.warnOnClose", false);'
                 'user_pref("browser.tabs.inTitlebar", 0);')

        def show(starts):
            window = self.host.ask("new")
            self.assertEqual(self.host.ask(f"showb {window} 3 {PAGE}"), "1")
            port = self.host.ask(f"port {window}")
            records = self.records(firefox, starts)
            self.assertEqual(records[-1]["args"],
                             ["-P", "Webwin", "-purgecaches", "-new-window", f"http://localhost:{port}"])
            return window, records

        window, records = show(2)
        create = records[0]["args"]
        self.assertEqual(create[0], "-CreateProfile")
        self.assertRegex(create[1], r"^Webwin C:\\users\\[^\\]+\\\.Webwin\\WebwinFirefoxProfile$")
        folder = linux_path(create[1][len("Webwin "):])
        with open(os.path.join(folder, "prefs.js")) as f:
            self.assertEqual(f.read(), prefs)
        with open(os.path.join(folder, "chrome", "userChrome.css")) as f:
            self.assertTrue(f.read().startswith("#navigator-toolbox,#TabsToolbar,"))

        # listed and there: used as it is
        show(3)
        with open(os.path.join(folder, "prefs.js")) as f:
            self.assertEqual(f.read(), prefs)

        # no longer listed (only a profile whose name begins the same): made anew
        with open(ini, newline="") as f:
            text = f.read()
        with open(ini, "w", newline="") as f:
            f.write(text.replace("Name=Webwin\r\n", "Name=Webwin-NoHC\r\n"))
        window, records = show(5)
        self.assertEqual(records[3]["args"], create)
        with open(os.path.join(folder, "prefs.js")) as f:
            self.assertEqual(f.read(), prefs)

        # deleting the profile of a window in Firefox takes it out of profiles.ini too, and only
        # it: the user's own profile of the same name, in Firefox's folder, stays
        users = "[Profile9]\r\nName=Webwin\r\nIsRelative=1\r\nPath=Profiles/users.default\r\n"
        with open(ini, "a", newline="") as f:
            f.write(users)
        self.host.ask(f"deleteprofile {window}")
        self.assertFalse(os.path.exists(folder))
        with open(ini, newline="") as f:
            text = f.read()
        self.assertNotIn("Name=Webwin\r\nIsRelative=0", text)
        self.assertIn("[Profile0]\r\nName=Webwin-NoHC\r\n", text)
        self.assertTrue(text.endswith(users.replace("[Profile9]", "[Profile1]")), text)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
