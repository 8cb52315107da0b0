/*
 * Collects the names this machine goes by and decides whether a request's Host header names a
 * window's server. machineNames joins the host name, its canonical names, its resolved addresses
 * and every interface address with localAddress, sorted and without duplicates. hostOfWindow tries
 * the loopback names first, then, for a window served on every interface, a shared cache of those
 * names.
 */
#include "own_names.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "port_search.h"
#include "portable/host_names.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#else
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <arpa/inet.h>
#endif

namespace webwin {
namespace {

// Only IPv4 and IPv6 addresses become text; entries of other families, such as link-layer ones
// from getifaddrs, are skipped.
void addAddress(std::vector<std::string> &names, const sockaddr *address) {
    if (address == nullptr) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(address);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) names.emplace_back(text);
    } else if (address->sa_family == AF_INET6) {
        const auto *in = reinterpret_cast<const sockaddr_in6 *>(address);
        if (inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text) != nullptr) names.emplace_back(text);
    }
}

// The host name, its canonical name and the addresses it resolves to.
void addHostNames(std::vector<std::string> &names) {
    char host[256] = {};
    // Reading one byte fewer than the zeroed buffer keeps the name terminated even when the system
    // truncates it.
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return;
    names.emplace_back(host);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // With a stream socket type each address comes back once rather than once per protocol.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0) return;
    for (addrinfo *at = list; at != nullptr; at = at->ai_next) {
        if (at->ai_canonname != nullptr && at->ai_canonname[0] != '\0') names.emplace_back(at->ai_canonname);
        addAddress(names, at->ai_addr);
    }
    freeaddrinfo(list);
}

#ifdef _WIN32
void addInterfaceAddresses(std::vector<std::string> &names) {
    // On a short buffer GetAdaptersAddresses writes the size it needs into size, so each retry
    // resizes to that; after three overflowing tries nothing is added.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                      nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES *>(buffer.data()), &size);
    }
    if (result != NO_ERROR) return;
    for (auto *adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES *>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        for (auto *unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
            addAddress(names, unicast->Address.lpSockaddr);
        }
    }
}

bool socketsReady() {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}
void socketsDone() { WSACleanup(); }
#else
void addInterfaceAddresses(std::vector<std::string> &names) {
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0) return;
    for (ifaddrs *at = list; at != nullptr; at = at->ifa_next) addAddress(names, at->ifa_addr);
    freeifaddrs(list);
}

bool socketsReady() { return true; }
void socketsDone() {}
#endif

struct NameCache {
    std::mutex mutex;
    std::vector<std::string> names;
    std::chrono::steady_clock::time_point read_at;
    bool read = false;
};

NameCache &cache() {
    // Allocated once and never deleted, so the cache outlives static destruction for threads still
    // checking hosts.
    static auto *names = new NameCache();
    return *names;
}

}  // namespace

std::vector<std::string> machineNames() {
    std::vector<std::string> names;
    if (socketsReady()) {
        addHostNames(names);
        addInterfaceAddresses(names);
        socketsDone();
    }
    // Added even when sockets could not start, so the list always holds the address a public
    // window's address is given with.
    names.push_back(localAddress());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool hostOfWindow(const WebwinWindow &window, std::string_view hostHeader) {
    if (hostAllowed(hostHeader, window.port)) return true;
    if (!window.serving_public) return false;
    NameCache &names = cache();
    std::lock_guard<std::mutex> guard(names.mutex);
    if (names.read && hostAllowed(hostHeader, window.port, names.names)) return true;
    const auto now = std::chrono::steady_clock::now();
    // A miss within a second of the last read is refused without reading again: a miss at 10.0 s
    // reads the names, another at 10.4 s returns false, one at 11.2 s reads them anew.
    if (names.read && now - names.read_at < std::chrono::seconds(1)) return false;
    // The read happens under the cache's mutex, so concurrent requests wait for it instead of
    // reading the names themselves.
    names.names = machineNames();
    names.read_at = now;
    names.read = true;
    return hostAllowed(hostHeader, window.port, names.names);
}

}  // namespace webwin
