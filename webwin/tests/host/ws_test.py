#!/usr/bin/python3
"""The bridge's WebSocket packet protocol spoken raw, as a hostile page might: usage
ws_test.py [emulator] host-program. Under the native build the host runs with the sanitizers,
so a read past a packet fails the run."""
import http.client
import re
import struct
import sys
import threading
import time
import unittest

import websocket

from host_driver import Host

HOST_COMMAND = sys.argv[1:]
TIMEOUT = 20
SIGNATURE = 0xDD
CHECK_TK, MULTI, NEW_ID, CALL_FUNC, CLOSE, CLICK, JS, DRAG = 0xF5, 0xF6, 0xF7, 0xF9, 0xFA, 0xFC, 0xFE, 0xF4
JS_QUICK = 0xFD
NAVIGATION = 0xFB
SEND_RAW = 0xF8
PROGRAM = 0xFFFFFFFF


def packet(token, command, payload=b"", call_id=0):
    return struct.pack("<BIHB", SIGNATURE, token, call_id, command) + payload


def call(token, name, args, call_id=1, sizes=None):
    sizes = sizes if sizes is not None else ";".join(str(len(a)) for a in args)
    body = name + b"\0" + sizes.encode() + b"\0" + b"".join(a + b"\0" for a in args)
    return packet(token, CALL_FUNC, body, call_id)


def pattern(size):
    """The host's raw bytes of a known pattern."""
    return bytes((i * 7 + i // 251) & 0xFF for i in range(size))


def head(data):
    """(token, id, command, payload without its NUL) of a program packet."""
    signature, token, call_id, command = struct.unpack("<BIHB", data[:8])
    assert signature == SIGNATURE and data[-1:] == b"\0", data
    return token, call_id, command, data[8:-1]


class Page:
    """A page's socket: the window's token and cookie come from its "/webwin.js". The pages of
    one test share their cookie, as the pages of one browser do."""

    def __init__(self, port, jar, origin=None, token=None, host=None):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=TIMEOUT)
        connection.request("GET", "/webwin.js", headers={"Cookie": jar["cookie"]} if jar.get("cookie") else {})
        response = connection.getresponse()
        script = response.read().decode()
        connection.close()
        self.script_status = response.status
        if response.getheader("Set-Cookie"):
            jar["cookie"] = response.getheader("Set-Cookie").split(";")[0]
        cookie = jar.get("cookie")
        found = re.search(r"token: (\d+)", script)
        self.token = int(found.group(1)) if found else 0
        if token is not None:
            self.token = token
        self.socket = websocket.create_connection(
            f"ws://127.0.0.1:{port}/_webwin_ws_connect", timeout=TIMEOUT, host=host,
            header=[f"Cookie: {cookie}"] if cookie else [], origin=origin or f"http://127.0.0.1:{port}")

    def send(self, data):
        self.socket.send_binary(data)

    def receive(self):
        data = self.socket.recv()
        assert isinstance(data, bytes) and data, data
        return head(data)

    def closed(self):
        """True when the server ends the connection (a close frame or the socket's end)."""
        try:
            while True:
                data = self.socket.recv()
                if not data:
                    return True
        except (websocket.WebSocketConnectionClosedException, ConnectionError):
            return True
        except websocket.WebSocketTimeoutException:
            return False

    def ended(self):
        """True when the server ends the connection and the page got nothing but its close."""
        try:
            while True:
                if self.socket.recv():
                    return False
        except (websocket.WebSocketConnectionClosedException, ConnectionError):
            return True
        except websocket.WebSocketTimeoutException:
            return False

    def check_token(self):
        self.send(packet(self.token, CHECK_TK))
        return self.receive()

    def close(self):
        self.socket.close()


class PacketProtocol(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = Host(HOST_COMMAND)

    @classmethod
    def tearDownClass(cls):
        cls.host.close()

    def setUp(self):
        self.window = self.host.ask("new")
        ids = self.host.ask(f"binds {self.window}").split()
        self.assertEqual(len(set(ids)), 4, ids)
        url = self.host.ask(f"start {self.window} <html><script src=\"webwin.js\"></script></html>")
        self.port = int(url.rsplit(":", 1)[1])
        self.host.ask("events")
        self.jar = {}

    def tearDown(self):
        self.host.ask(f"destroy {self.window}")

    def wait_events(self, expected):
        deadline = time.monotonic() + TIMEOUT
        seen = []
        while time.monotonic() < deadline:
            answer = self.host.ask("events")
            if answer != "-":
                seen += answer.split(";")
            if all(e in seen for e in expected):
                return seen
            time.sleep(0.05)
        return seen

    def test_the_token_check(self):
        page = Page(self.port, self.jar)
        _, call_id, command, payload = page.check_token()
        self.assertEqual((command, payload), (CHECK_TK, b"\x01__webwin_core_api__,echo,counter,ask,,"))
        self.assertIn("connected:", self.wait_events(["connected:"]))
        self.assertEqual(self.host.ask(f"shown {self.window}"), "1")
        page.close()
        self.assertIn("disconnected:", self.wait_events(["disconnected:"]))
        # a wrong token and the token 0 get the empty answer and the close; nothing reaches a handler
        for token in (page.token ^ 0x5A5A, 0):
            wrong = Page(self.port, self.jar, token=token)
            wrong.send(call(token, b"counter", [], call_id=77))
            self.assertEqual(wrong.receive(), (PROGRAM, 77, CALL_FUNC, b""))
            self.assertTrue(wrong.closed())
        right = Page(self.port, self.jar)
        self.assertEqual(right.check_token()[2], CHECK_TK)
        right.send(call(right.token, b"counter", []))
        self.assertEqual(right.receive()[3], b"1")  # the wrong pages never called it
        right.close()

    def test_a_reloading_page_gets_its_token_and_a_second_page_does_not(self):
        old = Page(self.port, self.jar)
        self.assertEqual(old.check_token()[2], CHECK_TK)
        # a reload: the new page asks for the script while the old page's socket is still
        # open, and the old page goes a moment later
        closing = threading.Timer(0.3, old.close)
        closing.start()
        new = Page(self.port, self.jar)
        closing.join()
        self.assertNotEqual(new.token, 0)
        self.assertEqual(new.check_token()[2], CHECK_TK)
        # a second page while the first stays gets no script, so no token
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=TIMEOUT)
        connection.request("GET", "/webwin.js", headers={"Cookie": self.jar["cookie"]})
        response = connection.getresponse()
        self.assertEqual((response.status, response.read()), (200, b""))
        connection.close()
        new.close()

    def test_a_foreign_origin_is_refused(self):
        with self.assertRaises((websocket.WebSocketBadStatusException, websocket.WebSocketConnectionClosedException)):
            Page(self.port, self.jar, origin="http://evil.example")
        page = Page(self.port, self.jar)
        self.assertEqual(page.check_token()[3][:1], b"\x01")
        page.close()

    def test_an_upgrade_sent_to_a_foreign_name_is_refused(self):
        for public in (False, True):
            with self.subTest(public=public):
                window = self.host.ask("new")
                self.host.ask(f"bind {window} later")
                self.host.ask(f"public {window} {int(public)}")
                port = int(self.host.ask(f"start {window} <html></html>").rsplit(":", 1)[1])
                jar = {}
                # a rebinding page: its own name in Host and, same-origin with itself, in Origin
                for name in ("evil.example", "localhost.evil.example", "[2001:db8::1]"):
                    with self.assertRaises(websocket.WebSocketBadStatusException) as refused:
                        Page(port, jar, host=f"{name}:{port}", origin=f"http://{name}:{port}")
                    self.assertEqual(refused.exception.status_code, 421, name)
                # the window's own page: a call answers
                page = Page(port, jar, host=f"localhost:{port}", origin=f"http://localhost:{port}")
                self.assertEqual(page.check_token()[3][:1], b"\x01")
                page.send(call(page.token, b"later", [b"x"], 3))
                self.assertEqual(page.receive(), (PROGRAM, 3, CALL_FUNC, b"late:x"))
                page.close()
                self.host.ask(f"destroy {window}")

    def test_a_page_refused_for_its_token_leaves_the_window_to_the_real_one(self):
        # a window whose server waits for its first page (a show without a browser)
        window = self.host.ask("new")
        self.host.ask(f"bind {window} later")
        self.host.ask("timeout 15")
        try:
            self.assertEqual(self.host.ask(f"showb {window} 0 <html></html>"), "1")
            port = int(self.host.ask(f"port {window}"))
            # another client of the machine takes a cookie, connects and sends a wrong token
            bad = Page(port, {}, token=1)
            time.sleep(0.5)  # the server has seen a page connect
            bad.send(call(1, b"later", [b"x"], 9))
            self.assertEqual(bad.receive(), (PROGRAM, 9, CALL_FUNC, b""))
            self.assertTrue(bad.closed())
            # longer than a reloading page's grace: the server still waits for the first page
            time.sleep(2.5)
            real = Page(port, {})
            self.assertEqual(real.script_status, 200)
            self.assertNotEqual(real.token, 0)
            self.assertEqual(real.check_token()[3][:1], b"\x01")
            real.send(call(real.token, b"later", [b"y"], 10))
            self.assertEqual(real.receive(), (PROGRAM, 10, CALL_FUNC, b"late:y"))
            real.close()
        finally:
            self.host.ask("timeout 0")
            self.host.ask(f"destroy {window}")

    def test_a_page_that_never_proves_the_token_is_dropped(self):
        # a program of the machine connects first and stays silent
        silent = websocket.create_connection(f"ws://127.0.0.1:{self.port}/_webwin_ws_connect", timeout=TIMEOUT,
                                             origin=f"http://127.0.0.1:{self.port}")
        started = time.monotonic()
        while self.host.ask(f"shown {self.window}") != "1" and time.monotonic() - started < TIMEOUT:
            time.sleep(0.05)
        page = None
        while page is None and time.monotonic() - started < 40:
            try:
                candidate = Page(self.port, self.jar)
                if candidate.token != 0:
                    page = candidate
                else:
                    candidate.close()
            except (websocket.WebSocketBadStatusException, websocket.WebSocketConnectionClosedException):
                time.sleep(0.5)
        self.assertIsNotNone(page, "the window's own page never got in")
        # it waited for the silent connection's ten seconds
        self.assertGreater(time.monotonic() - started, 8)
        self.assertEqual(page.check_token()[3][:1], b"\x01")
        page.send(call(page.token, b"echo", [b"in"], 4))
        self.assertEqual(page.receive(), (PROGRAM, 4, CALL_FUNC, b"1:in(2)"))
        page.close()
        # the silent connection was asked to close
        try:
            while silent.recv():
                pass
        except (websocket.WebSocketConnectionClosedException, ConnectionError):
            pass
        silent.close()

    def test_a_token_check_waiting_behind_an_event_keeps_its_page(self):
        # with serial events a page's token check waits behind a handler that runs long: the
        # page sent its token in time, and stays
        self.host.ask(f"bindhold {self.window}")
        self.host.ask(f"blocking {self.window} 1")
        self.host.ask("config 3 1")  # several pages
        try:
            holder = Page(self.port, self.jar)
            holder.check_token()
            holder.send(call(holder.token, b"hold", [], 170))
            self.assertIn("held", self.wait_events(["held"]))
            late = Page(self.port, self.jar)
            late.send(packet(late.token, CHECK_TK, b"", 171))
            time.sleep(11)  # longer than a page that sends nothing is given
            self.host.ask("release")
            self.assertEqual(holder.receive(), (PROGRAM, 170, CALL_FUNC, b"held"))
            self.assertEqual(late.receive()[1:3], (171, CHECK_TK))
            late.send(call(late.token, b"echo", [b"kept"], 172))
            self.assertEqual(late.receive(), (PROGRAM, 172, CALL_FUNC, b"1:kept(4)"))
            holder.close()
            late.close()
        finally:
            self.host.ask("config 3 0")
            self.host.ask(f"blocking {self.window} 0")

    def test_calls_and_their_sizes(self):
        page = Page(self.port, self.jar)
        page.check_token()
        cases = [
            (call(page.token, b"echo", [b"abc", b""], 5), 5, b"2:abc(3)|(0)"),
            (call(page.token, b"echo", [b"a", b"2"], 6), 6, b"2:a(1)|2(1)"),
            (call(page.token, b"echo", [], 7), 7, b"0:"),
            (call(page.token, b"echo", [b"abc"], 8, sizes="4"), 8, b""),          # sizes past the packet
            (call(page.token, b"echo", [b"abc"], 9, sizes="4294967295;1"), 9, b""),
            (call(page.token, b"echo", [b"x"] * 18, 10), 10, b""),                # more than 17 arguments
            (call(page.token, b"nobody", [b"x"], 11), 11, b""),                   # not bound
            (packet(page.token, CALL_FUNC, b"echo", 12), 12, b""),                # the name runs to the end
            (packet(page.token, CALL_FUNC, b"echo\x003;0", 13), 13, b""),         # the sizes run to the end
        ]
        for data, call_id, answer in cases:
            page.send(data)
            self.assertEqual(page.receive(), (PROGRAM, call_id, CALL_FUNC, answer), data)
        page.close()

    def test_a_long_packet_arrives_in_chunks(self):
        page = Page(self.port, self.jar)
        page.check_token()
        argument = bytes(i % 26 + 97 for i in range(70000 - 8 - len(b"echo\x0069991\x00") - 1))
        whole = call(page.token, b"echo", [argument], 21)
        self.assertEqual(len(whole), 70000)
        header = packet(page.token, MULTI, b"70000\0")
        self.assertEqual(len(header), 14)
        page.send(header)
        page.send(whole[:65500])
        page.send(whole[65500:])
        self.assertEqual(page.receive(), (PROGRAM, 21, CALL_FUNC, b"1:" + argument + b"(69980)"))
        # chunks that overrun the announced length are dropped
        page.send(packet(page.token, MULTI, b"20\0"))
        page.send(whole[:30])
        page.send(call(page.token, b"echo", [b"after"], 22))
        self.assertEqual(page.receive(), (PROGRAM, 22, CALL_FUNC, b"1:after(5)"))
        # a packet sent in WebSocket fragments, with a ping between them, is joined first
        pieces = call(page.token, b"echo", [b"in pieces"], 23)
        for data, opcode, fin in ((pieces[:5], websocket.ABNF.OPCODE_BINARY, 0),
                                  (pieces[5:12], websocket.ABNF.OPCODE_CONT, 0),
                                  (b"", websocket.ABNF.OPCODE_PING, 1),
                                  (pieces[12:], websocket.ABNF.OPCODE_CONT, 1)):
            page.socket.send_frame(websocket.ABNF.create_frame(data, opcode, fin=fin))
        reply = page.receive()
        while reply[2] != CALL_FUNC:  # a pong may come first
            reply = page.receive()
        self.assertEqual(reply, (PROGRAM, 23, CALL_FUNC, b"1:in pieces(9)"))
        page.close()

    def test_a_packet_longer_than_the_program_takes_ends_its_connection_at_once(self):
        # Its chunks were read as packets of their own (the first one as a call cut short, answered
        # as if it were whole), and the page waited for an answer that could not come.
        page = Page(self.port, self.jar)
        page.check_token()
        started = time.monotonic()
        page.send(packet(page.token, MULTI, str((64 << 20) + 23).encode() + b"\0"))  # a call of 64 MiB
        self.assertEqual(page.receive(), (PROGRAM, 0, MULTI, b""))
        self.assertTrue(page.closed())
        self.assertLess(time.monotonic() - started, 5)
        # the window's page is not shut out by it
        again = Page(self.port, self.jar)
        self.assertEqual(again.check_token()[2:4], (CHECK_TK, b"\x01__webwin_core_api__,echo,counter,ask,,"))
        again.send(call(again.token, b"echo", [b"after"], 41))
        self.assertEqual(again.receive(), (PROGRAM, 41, CALL_FUNC, b"1:after(5)"))
        again.close()

    def test_short_packets_change_nothing(self):
        page = Page(self.port, self.jar)
        page.check_token()
        for data in [packet(page.token, JS, b"", 3), packet(page.token, JS, b"\x01", 3),
                     packet(page.token, DRAG), packet(page.token, DRAG, b"\x01\x00\x00\x00"),
                     packet(page.token, CLICK), b"ping", packet(page.token, MULTI, b"0\0"),
                     packet(page.token, MULTI, b"12a\0")]:
            page.send(data)
        page.send(call(page.token, b"echo", [b"still"], 30))
        self.assertEqual(page.receive(), (PROGRAM, 30, CALL_FUNC, b"1:still(5)"))
        self.assertIn("click:", self.wait_events(["click:"]))
        page.close()

    def test_scripts_late_binds_and_closing(self):
        page = Page(self.port, self.jar)
        page.check_token()
        self.host.tell(f"script {self.window} 1 return 6*7")
        _, first, command, payload = page.receive()
        self.assertEqual((command, payload), (JS, b"return 6*7"))
        self.assertEqual(self.host.answer(), "0 ")  # nobody answered within a second
        # the late answer finds no buffer; the next script gets its own answer, cut to the buffer
        page.send(packet(page.token, JS, b"\x00late\0", first))
        self.host.tell(f"script {self.window} 0 return 42")
        _, second, _, _ = page.receive()
        self.assertNotEqual(second, first)
        page.send(packet(page.token, JS, b"\x00" + b"42\0", second))
        self.assertEqual(self.host.answer(), "1 42")
        self.host.tell(f"script {self.window} 0 throw")
        _, third, _, _ = page.receive()
        page.send(packet(page.token, JS, b"\x01" + b"x" * 300 + b"\0", third))
        self.assertEqual(self.host.answer(), "0 " + "x" * 255)
        self.host.tell(f"script {self.window} 0 short")
        _, fourth, _, _ = page.receive()
        page.send(packet(page.token, JS, b"\x00", fourth))  # 9 bytes: an empty answer
        self.assertEqual(self.host.answer(), "1 ")
        # a name with "," is refused (the page's list of names is split at ","); a bind after the
        # connection reaches the page
        self.assertEqual(self.host.ask(f"bind {self.window} a,b"), "0")
        self.host.ask(f"bind {self.window} later")
        self.assertEqual(page.receive(), (PROGRAM, 0, NEW_ID, b"later"))
        page.send(call(page.token, b"later", [b"x"], 40))
        self.assertEqual(page.receive(), (PROGRAM, 40, CALL_FUNC, b"late:x"))
        self.host.ask(f"close {self.window}")
        self.assertEqual(page.receive(), (PROGRAM, 0, CLOSE, b""))
        page.close()

    def test_size_position_and_the_window_drag_move_the_page(self):
        page = Page(self.port, self.jar)
        page.check_token()
        self.host.ask(f"size {self.window} 1024 768")
        self.assertEqual(page.receive(), (PROGRAM, 0, JS_QUICK, b"window.resizeTo(1024, 768);"))
        # refused values send nothing: the next packet is that of the next accepted value
        self.host.ask(f"size {self.window} 3841 768")
        self.host.ask(f"position {self.window} 3001 0")
        self.host.ask(f"position {self.window} 3000 1800")
        self.assertEqual(page.receive(), (PROGRAM, 0, JS_QUICK, b"window.moveTo(3000, 1800);"))
        # the page's own drag moves its window the same way; a negative position is refused
        page.send(packet(page.token, DRAG, struct.pack("<ii", -5, 10)))
        page.send(packet(page.token, DRAG, struct.pack("<ii", 20, 30)))
        self.assertEqual(page.receive(), (PROGRAM, 0, JS_QUICK, b"window.moveTo(20, 30);"))
        page.close()

    def test_asynchronous_answers_and_serial_events(self):
        self.host.ask(f"bindslow {self.window}")
        self.host.ask("config 5 1")  # answers come later, from any thread
        self.host.ask("config 1 1")  # one packet at a time
        try:
            page = Page(self.port, self.jar)
            page.check_token()
            page.send(call(page.token, b"slow", [], 50))
            self.assertEqual(page.receive(), (PROGRAM, 50, CALL_FUNC, b"slow answer"))
            # a handler waiting for its page's script answer gets it, serial events or not
            page.send(call(page.token, b"ask", [b"return 1"], 51))
            _, script, command, text = page.receive()
            self.assertEqual((command, text), (JS, b"return 1"))
            page.send(packet(page.token, JS, b"\x00" + b"1\0", script))
            self.assertEqual(page.receive(), (PROGRAM, 51, CALL_FUNC, b"1 1"))
            page.close()
        finally:
            self.host.ask("config 5 0")
            self.host.ask("config 1 0")

    def test_a_show_for_one_page_navigates_only_that_page(self):
        self.host.ask(f"bindshow {self.window}")
        self.host.ask("config 3 1")  # several pages
        try:
            asking, other = Page(self.port, self.jar), Page(self.port, self.jar)
            asking.check_token()
            other.check_token()
            base = f"http://localhost:{self.port}"
            cases = [(b"showclient", b"notes two.txt", base.encode() + b"/notes%20two.txt"),
                     (b"ishowclient", b"https://example.invalid/a", b"https://example.invalid/a")]
            for call_id, (name, content, target) in enumerate(cases, start=60):
                asking.send(call(asking.token, name, [content], call_id))
                answers = [asking.receive(), asking.receive()]
                self.assertIn((PROGRAM, 0, NAVIGATION, target), answers, name)
                self.assertIn((PROGRAM, call_id, CALL_FUNC, b"1"), answers, name)
            # the other page got neither navigation
            other.socket.settimeout(0.5)
            with self.assertRaises(websocket.WebSocketTimeoutException):
                other.receive()
            asking.close()
            other.close()
        finally:
            self.host.ask("config 3 0")

    def test_an_event_nobody_handles_leaves_its_thread(self):
        # a window with no all-events handler: a click on an element without binding runs nothing
        window = self.host.ask("new")
        self.host.ask(f"bind {window} later")
        port = int(self.host.ask(f"start {window} <html></html>").rsplit(":", 1)[1])
        self.host.ask("config 5 1")  # asynchronous answers
        self.host.ask("config 1 1")  # one packet at a time, library-wide
        try:
            page = Page(port, {})
            page.check_token()
            page.send(packet(page.token, CLICK, b"nobody"))
            page.send(packet(page.token, CLICK, b""))
            time.sleep(0.5)  # the clicks are handled first
            page.send(call(page.token, b"later", [b"x"], 130))
            self.assertEqual(page.receive(), (PROGRAM, 130, CALL_FUNC, b"late:x"))
            page.close()
        finally:
            self.host.ask("config 5 0")
            self.host.ask("config 1 0")
            self.host.ask(f"destroy {window}")

    def test_event_blocking_of_one_window(self):
        self.host.ask(f"bindhold {self.window}")
        for blocking in (0, 1):
            with self.subTest(blocking=blocking):
                self.host.ask(f"blocking {self.window} {blocking}")
                page = Page(self.port, self.jar)
                page.check_token()
                page.send(call(page.token, b"hold", [], 120))
                self.assertIn("held", self.wait_events(["held"]))
                page.send(call(page.token, b"echo", [b"e"], 121))
                if blocking:
                    # the echo waits behind the held call
                    page.socket.settimeout(1)
                    with self.assertRaises(websocket.WebSocketTimeoutException):
                        page.receive()
                    page.socket.settimeout(TIMEOUT)
                    self.host.ask("release")
                    self.assertEqual(page.receive(), (PROGRAM, 120, CALL_FUNC, b"held"))
                    self.assertEqual(page.receive(), (PROGRAM, 121, CALL_FUNC, b"1:e(1)"))
                else:
                    self.assertEqual(page.receive(), (PROGRAM, 121, CALL_FUNC, b"1:e(1)"))
                    self.host.ask("release")
                    self.assertEqual(page.receive(), (PROGRAM, 120, CALL_FUNC, b"held"))
                page.close()
                self.assertIn("disconnected:", self.wait_events(["disconnected:"]))

    def test_getter_and_answer_rules(self):
        self.host.ask(f"bindrules {self.window}")
        page = Page(self.port, self.jar)
        page.check_token()
        cases = [
            (b"bool", b"false", b"0"), (b"bool", b"False", b"0"), (b"bool", b"0", b"0"),
            (b"bool", b"", b"1"), (b"bool", b"true", b"1"),
            (b"int", b"-42", b"-42"), (b"int", b"-9223372036854775808", b"-9223372036854775808"),
            (b"int", b"1" * 21, b"0"), (b"int", b"", b"0"),
            (b"float", b"2.5", b"2.500000"), (b"float", b"-1e19", b"-1000000000000000000"),  # cut at 20
            (b"string", b"abc", b"abc"), (b"string", b"", b""),
        ]
        for call_id, (kind, value, answer) in enumerate(cases, start=200):
            page.send(call(page.token, b"rules", [kind, value], call_id))
            self.assertEqual(page.receive(), (PROGRAM, call_id, CALL_FUNC, answer), (kind, value))
        # raw data of size 0 sends nothing; of size 3, exactly those bytes
        self.host.ask(f"raw {self.window} gotRaw 0")
        self.host.ask(f"raw {self.window} gotRaw 3")
        self.assertEqual(page.receive(), (PROGRAM, 0, SEND_RAW, b"gotRaw\0" + pattern(3)))
        page.close()

    def test_interface_handlers_and_their_getters(self):
        probe = self.host.ask(f"ibind {self.window} iprobe")
        every = self.host.ask(f"ibind {self.window} -")
        self.assertNotIn("0", (probe, every))
        page = Page(self.port, self.jar)
        page.check_token()
        page.send(call(page.token, b"iprobe", [b"7", b"2.5", b"false", b"abc"], 140))
        self.assertEqual(page.receive(), (PROGRAM, 140, CALL_FUNC, b"7|2.5|0|3|abc"))
        # a click on the element reaches both interface handlers, with one event number
        page.send(packet(page.token, CLICK, b"iprobe"))
        seen = self.interface_notes(4)
        self.assertEqual({e[0] for e in seen}, {self.window})
        self.assertEqual(sorted((e[1], e[2], e[4]) for e in seen),
                         sorted([("1", "", every), ("4", "iprobe", probe), ("2", "iprobe", every),
                                 ("2", "iprobe", probe)]))
        self.assertEqual(len({e[3] for e in seen if e[1] == "2"}), 1, seen)
        page.close()

    def interface_notes(self, count):
        """The first `count` notes of the interface handler: window, type, element, number, bind."""
        deadline = time.monotonic() + TIMEOUT
        seen = []
        while len(seen) < count and time.monotonic() < deadline:
            answer = self.host.ask("events")
            seen += [e.split(":")[1:] for e in ([] if answer == "-" else answer.split(";")) if e.startswith("i:")]
            time.sleep(0.05)
        return seen

    def test_one_client_members_reach_only_the_calling_page(self):
        self.host.ask(f"bindclient {self.window}")
        self.host.ask("config 3 1")  # several pages
        try:
            asking, other = Page(self.port, self.jar), Page(self.port, self.jar)
            asking.check_token()
            other.check_token()
            cases = [
                (b"run_client", b"globalThis.a = 1", JS_QUICK, b"globalThis.a = 1"),
                (b"irun_client", b"globalThis.b = 1", JS_QUICK, b"globalThis.b = 1"),
                (b"raw_client", b"3", SEND_RAW, b"gotRaw\0" + pattern(3)),
                (b"iraw_client", b"70000", SEND_RAW, b"gotRaw\0" + pattern(70000)),
                (b"navigate_client", b"http://localhost:1/a", NAVIGATION, b"http://localhost:1/a"),
                (b"inavigate_client", b"http://localhost:1/b", NAVIGATION, b"http://localhost:1/b"),
            ]
            for call_id, (name, argument, command, payload) in enumerate(cases, start=100):
                asking.send(call(asking.token, name, [argument], call_id))
                self.assertEqual(asking.receive(), (PROGRAM, 0, command, payload), name)
                self.assertEqual(asking.receive(), (PROGRAM, call_id, CALL_FUNC, b""), name)
            for call_id, name in ((110, b"script_client"), (111, b"iscript_client")):
                asking.send(call(asking.token, name, [b"return 5"], call_id))
                _, script, command, text = asking.receive()
                self.assertEqual((command, text), (JS, b"return 5"), name)
                asking.send(packet(asking.token, JS, b"\x005\0", script))
                self.assertEqual(asking.receive(), (PROGRAM, call_id, CALL_FUNC, b"1 5"), name)
            # by event number after the handler returned: nothing is sent
            self.host.ask("irunlate")
            # the other page got none of them: the next packet of each is one sent to every page
            self.host.ask(f"run {self.window} globalThis.all = 1")
            for page in (asking, other):
                self.assertEqual(page.receive(), (PROGRAM, 0, JS_QUICK, b"globalThis.all = 1"))
            asking.close()
            other.close()
        finally:
            self.host.ask("config 3 0")

    def test_a_script_answer_comes_only_from_the_page_asked(self):
        self.host.ask(f"bindclient {self.window}")
        self.host.ask("config 3 1")
        try:
            asked, other = Page(self.port, self.jar), Page(self.port, self.jar)
            asked.check_token()
            other.check_token()
            # another page of the window answers the script sent to the asked page: the caller's
            # two seconds pass without an answer
            asked.send(call(asked.token, b"script_client", [b"return 1"], 90))
            _, script, command, _ = asked.receive()
            self.assertEqual(command, JS)
            other.send(packet(other.token, JS, b"\x00forged\0", script))
            self.assertEqual(asked.receive(), (PROGRAM, 90, CALL_FUNC, b"0 "))
            # the asked page's own answer is taken whatever the other page sends
            asked.send(call(asked.token, b"script_client", [b"return 2"], 91))
            _, script, _, _ = asked.receive()
            other.send(packet(other.token, JS, b"\x00forged\0", script))
            asked.send(packet(asked.token, JS, b"\x002\0", script))
            self.assertEqual(asked.receive(), (PROGRAM, 91, CALL_FUNC, b"1 2"))
            asked.close()
            other.close()
        finally:
            self.host.ask("config 3 0")

    def test_closing_one_page_from_its_handler(self):
        self.host.ask(f"bindclient {self.window}")
        self.host.ask("config 3 1")
        try:
            other = Page(self.port, self.jar)
            other.check_token()
            for call_id, name in enumerate((b"close_client", b"iclose_client"), start=150):
                page = Page(self.port, self.jar)
                page.check_token()
                page.send(call(page.token, name, [], call_id))
                self.assertEqual(page.receive(), (PROGRAM, 0, CLOSE, b""), name)
                # out of the table at once: a packet sent before the page answers the close frame
                # gets no answer, and the connection ends
                page.send(call(page.token, b"echo", [b"after"], 160))
                self.assertTrue(page.ended(), name)
            other.send(call(other.token, b"echo", [b"still"], 161))
            self.assertEqual(other.receive(), (PROGRAM, 161, CALL_FUNC, b"1:still(5)"))
            other.close()
        finally:
            self.host.ask("config 3 0")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
