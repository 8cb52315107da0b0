#!/usr/bin/python3
"""Served scripts run by a JavaScript runtime: usage runtime_test.py [emulator] host-program.
The runtimes are looked up on the host's search path. Natively the real node runs the scripts
and a stand-in program (WEBWIN_RUNTIME_STANDIN) takes deno's and bun's place; under wine the
stand-in is all three. Whatever a request puts in its query reaches the script as one
argument, and nothing in it is run."""
import glob
import os
import re
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest

from host_driver import Host

HOST_COMMAND = sys.argv[1:]
STANDIN = os.environ["WEBWIN_RUNTIME_STANDIN"]
DENO, NODE, BUN = 1, 2, 3
SCRIPT = "console.log('node got ' + JSON.stringify(process.argv.slice(2)));\nconsole.error('node error line');\n"
# Waits (at most 20 s) until the file its query names exists.
WAITER = """const fs = require('fs');
const end = Date.now() + 20000;
const poll = () => fs.existsSync(process.argv[2]) ? console.log('released')
  : Date.now() > end ? console.log('timed out') : setTimeout(poll, 20);
poll();
"""


def raw_get(port, target, seconds=30):
    """A request sent byte for byte as given, as any local program may send it."""
    with socket.create_connection(("127.0.0.1", port), timeout=seconds) as s:
        s.sendall(b"GET " + target + b" HTTP/1.1\r\nHost: localhost:" + str(port).encode() +
                  b"\r\nConnection: close\r\n\r\n")
        data = b""
        while True:
            piece = s.recv(65536)
            if not piece:
                break
            data += piece
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {k.lower(): v.strip() for k, _, v in (line.partition(":") for line in lines[1:])}
    return status, headers, body


class ScriptRuntimes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="webwin-runtime-")
        cls.root = os.path.join(cls.tmp, "root")
        cls.bin = os.path.join(cls.tmp, "bin")
        cls.work = os.path.join(cls.tmp, "work")
        for folder in (cls.root, cls.bin, cls.work):
            os.makedirs(folder)
        for name, text in {"app.js": SCRIPT, "app.ts": SCRIPT, "waiter.js": WAITER, "data.json": "{\"a\": 1}"}.items():
            with open(os.path.join(cls.root, name), "w") as f:
                f.write(text)
        cls.emulated = len(HOST_COMMAND) > 1
        suffix = ".exe" if cls.emulated else ""
        cls.standins = {DENO: "deno", BUN: "bun"}
        if cls.emulated:
            cls.standins[NODE] = "node"
        for name in cls.standins.values():
            shutil.copy(STANDIN, os.path.join(cls.bin, name + suffix))
        # the host runs in a folder of its own, where a file made by an injected command would land
        cls.cwd = os.getcwd()
        os.chdir(cls.work)
        cls.host = Host(HOST_COMMAND)
        cls.host.ask("config 3 1")  # requests without the window's cookie: any client may ask

    @classmethod
    def tearDownClass(cls):
        cls.host.close()
        os.chdir(cls.cwd)
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def serve(self, runtime):
        window = self.host.ask("new")
        self.assertEqual(self.host.ask(f"root {window} {self.host.path(self.root)}"), "1")
        self.host.ask(f"runtime {window} {runtime}")
        url = self.host.ask(f"start {window}")
        self.assertRegex(url, r"^http://localhost:\d+$")
        return window, int(url.rsplit(":", 1)[1])

    def script_path(self, argument):
        """A path the runtime was handed, as a path of this machine."""
        path = argument.replace("\\", "/")
        if self.emulated:
            self.assertRegex(path, r"^[Zz]:/")
            path = path[2:]
        return os.path.realpath(path)

    def run_standin(self, port, target):
        status, headers, body = raw_get(port, target)
        self.assertEqual((status, headers.get("content-type")), (200, "text/plain"), body)
        self.assertEqual(int(headers["content-length"]), len(body))
        return body.decode()

    def test_1_a_missing_runtime_answers_empty_until_it_is_installed(self):
        window, port = self.serve(BUN)
        status, headers, body = raw_get(port, b"/app.js?x=1")
        self.assertEqual((status, headers.get("content-type"), body), (200, "text/plain", b""))
        self.host.ask(f"path {self.host.path(self.bin)}")
        self.assertIn("arg [x=1]", self.run_standin(port, b"/app.js?x=1"))
        self.host.ask(f"destroy {window}")

    def test_2_each_runtime_gets_the_script_and_the_query(self):
        self.host.ask(f"path {self.host.path(self.bin)}")
        deno_options = ["run", "--quiet", "--allow-read", "--allow-write", "--allow-net", "--allow-env",
                        "--allow-ffi"]
        for runtime, name in sorted(self.standins.items()):
            window, port = self.serve(runtime)
            for target, query in ((b"/app.ts?x=1", "x=1"), (b"/app.js", "")):
                with self.subTest(runtime=name, target=target):
                    lines = self.run_standin(port, target).splitlines()
                    self.assertEqual(lines[0], "program " + name)
                    args = [re.fullmatch(r"arg \[(.*)\]", line).group(1) for line in lines if line.startswith("arg ")]
                    self.assertEqual(args[:-2], deno_options if runtime == DENO else [])
                    file = target.split(b"?")[0].decode()
                    self.assertEqual(self.script_path(args[-2]), os.path.realpath(self.root + file))
                    self.assertEqual(args[-1], query)
                    variables = "1" if runtime == DENO else "-"
                    self.assertIn(f"NO_COLOR {variables}", lines)
                    self.assertIn(f"DENO_NO_UPDATE_CHECK {variables}", lines)
                    # standard error comes with the answer
                    self.assertEqual(lines[-1], "error line")
            # other files of the window stay files
            status, headers, body = raw_get(port, b"/data.json")
            self.assertEqual((status, body), (200, b"{\"a\": 1}"))
            self.host.ask(f"destroy {window}")

    @unittest.skipIf(len(HOST_COMMAND) > 1, "node is a program of this machine, not of wine")
    def test_3_node_runs_the_script(self):
        window, port = self.serve(NODE)
        self.assertEqual(self.run_standin(port, b"/app.js?q=%20a&b=2"),
                         "node got [\"q=%20a&b=2\"]\nnode error line\n")
        self.host.ask(f"destroy {window}")

    @unittest.skipIf(len(HOST_COMMAND) > 1, "node is a program of this machine, not of wine")
    def test_3_other_requests_are_answered_while_a_script_runs(self):
        window, port = self.serve(NODE)
        other, other_port = self.serve(0)
        flag = os.path.join(self.tmp, "go")
        answers = []
        waiting = threading.Thread(target=lambda: answers.append(raw_get(port, b"/waiter.js?" + flag.encode())))
        waiting.start()
        time.sleep(0.5)
        try:
            for served_port in (port, other_port):
                status, _, body = raw_get(served_port, b"/data.json", seconds=5)
                self.assertEqual((status, body), (200, b"{\"a\": 1}"))
        finally:
            open(flag, "w").close()
            waiting.join(30)
        self.assertEqual(answers[0][2], b"released\n")
        self.host.ask(f"destroy {window}")
        self.host.ask(f"destroy {other}")

    def test_4_hostile_queries_are_one_argument_or_refused(self):
        self.host.ask(f"path {self.host.path(self.bin)}")
        window, port = self.serve(DENO)
        # (a request line holds no blank)
        handed = [b"%PATH%", b"a&echo>pwned.txt", b"x|calc^&del>*", b"a'b;c$(touch${IFS}pwned)`id`",
                  b"\\\\server\\share\\", b"trail\\"]
        for query in handed:
            with self.subTest(query=query):
                lines = self.run_standin(port, b"/app.js?" + query).splitlines()
                self.assertIn(f"arg [{query.decode()}]", lines)
                self.assertEqual(lines[-1], "error line")
        refused = [b"x\"&echo>pwned.txt&\"", b"\"", b"a\x01b", b"a\x7fb", b"a\tb"]
        for query in refused:
            with self.subTest(query=query):
                status, _, body = raw_get(port, b"/app.js?" + query)
                self.assertIn(status, (400, 404) if b"\t" in query else (400,), body)
                self.assertNotIn(b"program", body)
        self.assertEqual(glob.glob(os.path.join(self.tmp, "**", "pwned*"), recursive=True), [])
        self.assertEqual(os.listdir(self.work), [])
        self.host.ask(f"destroy {window}")

    def test_5_without_a_runtime_scripts_are_files(self):
        for runtime in (0, 4):
            window, port = self.serve(runtime)
            status, headers, body = raw_get(port, b"/app.js?x=1")
            self.assertEqual((status, body.decode()), (200, SCRIPT))
            self.host.ask(f"destroy {window}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
