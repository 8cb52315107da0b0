// The bridge's call round trip: a client calls a bound echo function over the packet protocol
// and waits for its answer, beside a bare civetweb WebSocket echo handler on the same machine,
// timed in the same run with the same client (median of 1000 round trips each; loopback).
#include <benchmark/benchmark.h>
#include <civetweb.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "portable/packets.h"
#include "server/server_thread.h"
#include "webwin.h"

namespace {

using Clock = std::chrono::steady_clock;

// One WebSocket client on a plain socket without Nagle's delay, so the servers are what is timed.
struct Client {
    // Starts at -1; the destructor closes it only once connect has set it.
    int fd = -1;
    // Received bytes not yet consumed; the handshake reply and frames are parsed from its front.
    std::string pending;

    // Opens a loopback TCP connection and sends the WebSocket upgrade on the bridge's connect
    // path. It is true only when the reply's status line is 101.
    bool connect(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return false;
        const std::string request = "GET /_webwin_ws_connect HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        if (!sendAll(request)) return false;
        // Reads until the whole HTTP response head has arrived.
        while (pending.find("\r\n\r\n") == std::string::npos) {
            if (!fill()) return false;
        }
        const bool upgraded = pending.rfind("HTTP/1.1 101", 0) == 0;
        // Drops the response head, so any frame bytes that came with it stay for roundTrip.
        pending.erase(0, pending.find("\r\n\r\n") + 4);
        return upgraded;
    }

    // send may write fewer bytes than asked, so the loop resumes at the offset. A zero or negative
    // result gives false.
    bool sendAll(const std::string &bytes) {
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, 0);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }

    // One recv appends at most 64 KiB. End of stream or an error gives false, which ends each wait
    // loop that called it.
    bool fill() {
        char buffer[65536];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<size_t>(n));
        return true;
    }

    std::string answer;  // the payload of the last binary frame

    // Sends one masked binary frame (mask 0) and reads frames until a binary one arrives.
    bool roundTrip(const std::string &packet) {
        // 0x82 is FIN plus the binary opcode. Under 126 bytes the length fits the second byte;
        // otherwise 126 marks a 16-bit big-endian length. 0x80 sets the mask bit, and the four
        // zero mask bytes leave the payload unchanged.
        std::string frame("\x82", 1);
        if (packet.size() < 126) {
            frame.push_back(static_cast<char>(0x80 | packet.size()));
        } else {
            frame.push_back(static_cast<char>(0x80 | 126));
            frame.push_back(static_cast<char>(packet.size() >> 8));
            frame.push_back(static_cast<char>(packet.size() & 0xFF));
        }
        frame.append(4, '\0');
        if (!sendAll(frame + packet)) return false;
        while (true) {
            while (pending.size() < 2) {
                if (!fill()) return false;
            }
            // Server frames carry no mask, so the head is 2 bytes, or 4 with a 16-bit length. For
            // example, a second byte of 0x05 means 5 payload bytes after a 2-byte head.
            size_t length = static_cast<unsigned char>(pending[1]) & 0x7F, head = 2;
            if (length == 126) {
                while (pending.size() < 4) {
                    if (!fill()) return false;
                }
                length = static_cast<size_t>(static_cast<unsigned char>(pending[2])) << 8 | static_cast<unsigned char>(pending[3]);
                head = 4;
            }
            while (pending.size() < head + length) {
                if (!fill()) return false;
            }
            // Frames of other opcodes are consumed and skipped. Only a binary frame's payload is
            // kept, and it ends the wait.
            const int opcode = pending[0] & 0x0F;
            if (opcode == MG_WEBSOCKET_OPCODE_BINARY) answer.assign(pending, head, length);
            pending.erase(0, head + length);
            if (opcode == MG_WEBSOCKET_OPCODE_BINARY) return true;
        }
    }

    ~Client() {
        if (fd >= 0) close(fd);
    }
};

// Lays out the bridge packet as a signature byte, the 4-byte token low byte first, the 2-byte id
// low byte first, a command byte, and then the payload. Token 0x01020304 goes out as 04 03 02 01.
std::string pagePacket(uint32_t token, uint16_t id, unsigned char command, const std::string &payload) {
    std::string packet(1, static_cast<char>(webwin::WEBWIN_SIGNATURE));
    for (int i = 0; i < 4; ++i) packet.push_back(static_cast<char>((token >> (8 * i)) & 0xFF));
    packet.push_back(static_cast<char>(id & 0xFF));
    packet.push_back(static_cast<char>(id >> 8));
    packet.push_back(static_cast<char>(command));
    return packet + payload;
}

// Downloads webwin.js over plain HTTP and takes the digits after the first "token: " in it. It
// gives 0 on a failed download or no match, and the benchmark treats 0 as failure.
uint32_t windowToken(int port) {
    char error[256] = "";
    mg_connection *connection = mg_download("127.0.0.1", port, 0, error, sizeof error,
                                            "GET /webwin.js HTTP/1.0\r\nHost: 127.0.0.1:%d\r\n\r\n", port);
    if (connection == nullptr) return 0;
    std::string body;
    char buffer[4096];
    for (int n; (n = mg_read(connection, buffer, sizeof buffer)) > 0;) body.append(buffer, static_cast<size_t>(n));
    mg_close_connection(connection);
    std::smatch found;
    return std::regex_search(body, found, std::regex("token: (\\d+)")) ? static_cast<uint32_t>(std::stoul(found[1]))
                                                                       : 0;
}

void echo(WebwinEvent *e) { webwin_return_string(e, webwin_get_string(e)); }

// Echoes binary frames and ignores the rest; returning 1 keeps the connection open.
int bareEcho(mg_connection *connection, int bits, char *data, size_t length, void *) {
    if ((bits & 0x0F) == MG_WEBSOCKET_OPCODE_BINARY) mg_websocket_write(connection, MG_WEBSOCKET_OPCODE_BINARY, data, length);
    return 1;
}

// Takes the times by value, so sorting leaves the caller's order alone. With 1000 times it returns
// index 500, the upper of the two middle values, so it needs at least one time.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_WebwinCallBesideBareEcho(benchmark::State &state) {
    // The raw client sends no cookie, so cookie authentication is turned off before the window
    // starts.
    webwin_set_config(CONFIG_COOKIE_AUTH, false);
    const size_t window = webwin_new_window();
    webwin_bind(window, "echo", echo);
    const char *url = webwin_start_server(window, "<html><script src=\"webwin.js\"></script></html>");
    // The port is the text after the last colon of the returned URL; a URL ending in :51234 gives
    // 51234.
    const int bridgePort = std::stoi(std::string(url).substr(std::string(url).rfind(':') + 1));
    const uint32_t token = windowToken(bridgePort);

    // the bare server starts with the bridge's own options (threads, socket, ping and timeouts)
    const std::string listening = "127.0.0.1:0";
    // Listening on port 0 lets the system pick a free port. Both servers then share their options
    // and differ only in what answers a frame.
    std::vector<const char *> options = webwin::serverOptions(listening);
    mg_callbacks callbacks{};
    mg_context *bare = mg_start(&callbacks, nullptr, options.data());
    mg_set_websocket_handler(bare, "/_webwin_ws_connect", nullptr, nullptr, bareEcho, nullptr, nullptr);
    // The bare server's port is read back from the context, since it was chosen at start.
    mg_server_port ports[1]{};
    mg_get_server_ports(bare, 1, ports);

    Client bridgeClient, bareClient;
    if (token == 0 || !bridgeClient.connect(bridgePort) || !bareClient.connect(ports[0].port) ||
        !bridgeClient.roundTrip(pagePacket(token, 0, webwin::CMD_CHECK_TK, ""))) {
        state.SkipWithError("the bridge or the bare server did not answer");
    }
    // The payload is three NUL-terminated fields. The explicit length 13 (5 + 2 + 6) keeps the
    // embedded NULs that a plain literal conversion would cut at.
    const std::string call = pagePacket(token, 1, webwin::CMD_CALL_FUNC, std::string("echo\0" "5\0" "hello\0", 13));
    // the bound echo answers the call's argument (a malformed call would get an empty answer)
    if (!bridgeClient.roundTrip(call) || bridgeClient.answer.find("hello") == std::string::npos) {
        state.SkipWithError("the bound echo did not answer its argument");
    }
    std::vector<double> bridgeTimes, bareTimes;
    // Iterations(1) runs this body once. Each of the 1000 passes times one bridge round trip and
    // then one bare one in microseconds, so both see the same conditions.
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto start = Clock::now();
            if (!bridgeClient.roundTrip(call)) state.SkipWithError("a call got no answer");
            bridgeTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            start = Clock::now();
            if (!bareClient.roundTrip(call)) state.SkipWithError("the bare echo got no answer");
            bareTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    // The ratio is the bridge median over the bare median, so 2.0 means a bridge call took twice
    // as long.
    if (!bridgeTimes.empty()) {
        state.counters["bridge_median_us"] = median(bridgeTimes);
        state.counters["bare_median_us"] = median(bareTimes);
        state.counters["ratio"] = median(bridgeTimes) / median(bareTimes);
    }
    // The bare server stops before the window is destroyed; both clients close their sockets when
    // the function returns.
    mg_stop(bare);
    webwin_destroy(window);
}
BENCHMARK(BM_WebwinCallBesideBareEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
