/*
 * Keeps every page's WebSocket connection in a fixed table of kTableSize slots, found from the
 * connection through `index` and named elsewhere by a ClientRef of slot index and serial, so a ref
 * to a closed connection never reaches a newer one in the same slot. registerClient fills a slot
 * and lists it as unproven, receiveFrame feeds frames through that slot's own PacketReceiver,
 * acceptToken marks the token proven, and forgetClient or the close functions clear the slot.
 * client_table_lock guards the table; token_lock, connection_state_lock and ws_write_lock are
 * taken inside it for the token flags, the connection count and each write.
 */
#include "connections.h"

#include <civetweb.h>

#include <chrono>
#include <unordered_map>
#include <vector>

#include "portable/auth_texts.h"

namespace webwin {
namespace {

// A free slot has a null connection and serial 0.
struct ClientSlot {
    mg_connection *connection = nullptr;
    size_t window = 0;
    bool token_ok = false;  // under token_lock
    // Serials come from one counter, so when slot 3 is reused after serial 7 it gets a higher one,
    // and a ref {3, 7} no longer matches it.
    uint64_t serial = 0;
    PacketReceiver receiver;
    ClientInfo info;
};

// A connection registered whose page has not yet proved the window's token.
struct Unproven {
    ClientRef ref;
    size_t window = 0;
    std::chrono::steady_clock::time_point since;
};

// Under client_table_lock. Writes hold it too, so a connection written to stays in the table
// (its close handler waits for the lock) and so stays alive.
struct ClientTable {
    std::vector<ClientSlot> slots = std::vector<ClientSlot>(kTableSize);
    std::unordered_map<mg_connection *, size_t> index;
    uint64_t serials = 0;
    std::vector<Unproven> unproven;
};

ClientTable &table() {
    // The table is created on first use and never destroyed.
    static auto *clients = new ClientTable();
    return *clients;
}

ClientSlot *slotOf(WebwinWindow &window, ClientRef ref) {
    if (ref.index >= kTableSize) return nullptr;
    ClientSlot &slot = table().slots[ref.index];
    // The slot is returned only when its connection, serial and window all match the ref.
    if (slot.connection == nullptr || slot.serial != ref.serial || slot.window != window.id) return nullptr;
    return &slot;
}

bool tokenAccepted(const ClientSlot &slot) {
    Guard guard(lockOf(token_lock));
    return slot.token_ok;
}

void write(mg_connection *connection, int opcode, std::string_view bytes) {
    Guard guard(lockOf(ws_write_lock));
    mg_websocket_write(connection, opcode, bytes.data(), bytes.size());
}

// Under client_table_lock.
void forgetUnproven(ClientRef ref) {
    auto &unproven = table().unproven;
    for (auto it = unproven.begin(); it != unproven.end(); ++it) {
        if (it->ref.index == ref.index && it->ref.serial == ref.serial) {
            unproven.erase(it);
            return;
        }
    }
}

// Under client_table_lock.
void clearSlot(WebwinWindow &window, size_t index) {
    ClientSlot &slot = table().slots[index];
    forgetUnproven({index, slot.serial});
    {
        Guard guard(lockOf(token_lock));
        // The window's single client is cleared only when it is this very connection, with the
        // same index and serial.
        if (window.has_single_client && window.single_client.index == index &&
            window.single_client.serial == slot.serial) {
            window.has_single_client = false;
            window.single_client_token_ok = false;
        }
    }
    table().index.erase(slot.connection);
    slot = ClientSlot();
    Guard guard(lockOf(connection_state_lock));
    // The count never goes below zero.
    if (window.clients_count > 0) --window.clients_count;
}

}  // namespace

bool registerClient(WebwinWindow &window, mg_connection *connection, ClientRef &ref) {
    // The cookie lookup takes http_lock, which a file handler may hold while it sends: before lock 10.
    ClientInfo info;
    info.cookies = textArgument(mg_get_header(connection, "Cookie"));
    info.client_id = clientByCookie(info.cookies);
    Guard guard(lockOf(client_table_lock));
    ClientTable &clients = table();
    // When refused, the search below is skipped and free stays kTableSize, so a refused connection
    // and a full table both get a close frame and false.
    const bool refused = (!state().multi_client && windowConnected(window)) || clients.index.count(connection) != 0;
    size_t free = kTableSize;
    for (size_t i = 0; !refused && i < kTableSize; ++i) {
        if (clients.slots[i].connection == nullptr) {
            free = i;
            break;
        }
    }
    if (free == kTableSize) {
        write(connection, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "");
        return false;
    }
    ClientSlot &slot = clients.slots[free];
    slot.connection = connection;
    slot.window = window.id;
    // Pre-increment makes the first serial 1, so serial 0 never names a live slot.
    slot.serial = ++clients.serials;
    clients.index[connection] = free;
    ref = {free, slot.serial};
    slot.info = std::move(info);
    clients.unproven.push_back({ref, window.id, std::chrono::steady_clock::now()});
    {
        Guard tokens(lockOf(token_lock));
        slot.token_ok = false;
        // The first connection of a window becomes its single client and stays so until its slot
        // is cleared; later ones do not replace it.
        if (!window.has_single_client) {
            window.has_single_client = true;
            window.single_client = ref;
            window.single_client_token_ok = false;
        }
    }
    Guard connected(lockOf(connection_state_lock));
    ++window.clients_count;
    window.connected = true;
    return true;
}

std::optional<ClientRef> forgetClient(WebwinWindow &window, mg_connection *connection) {
    Guard guard(lockOf(client_table_lock));
    const auto found = table().index.find(connection);
    // A connection registered for another window is left alone.
    if (found == table().index.end() || table().slots[found->second].window != window.id) return std::nullopt;
    const ClientRef ref{found->second, table().slots[found->second].serial};
    clearSlot(window, found->second);
    return ref;
}

void closeClient(WebwinWindow &window, ClientRef ref) {
    Guard guard(lockOf(client_table_lock));
    ClientSlot *slot = slotOf(window, ref);
    if (slot == nullptr) return;
    write(slot->connection, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "");
    clearSlot(window, ref.index);
}

void closePage(WebwinWindow &window, ClientRef ref) {
    Guard guard(lockOf(client_table_lock));
    // The page first gets a CMD_CLOSE packet, then the close frame.
    sendToClient(window, ref, 0, CMD_CLOSE, "", false);
    closeClient(window, ref);
}

void closeAllClients(WebwinWindow &window) {
    Guard guard(lockOf(client_table_lock));
    for (size_t i = 0; i < kTableSize; ++i) {
        ClientSlot &slot = table().slots[i];
        if (slot.connection == nullptr || slot.window != window.id) continue;
        write(slot.connection, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "");
        clearSlot(window, i);
    }
}

std::optional<PacketReceiver::Result> receiveFrame(mg_connection *connection, int bits, std::string_view frame,
                                                   uint32_t token, ClientRef &ref) {
    Guard guard(lockOf(client_table_lock));
    const auto found = table().index.find(connection);
    // A frame from an unregistered connection gives nothing and changes no receiver state.
    if (found == table().index.end()) return std::nullopt;
    ClientSlot &slot = table().slots[found->second];
    ref = {found->second, slot.serial};
    auto result = slot.receiver.websocketFrame(bits, frame, token);
    // A packet kept has the window's token: the page has proved it, whenever its message
    // thread gets to the token check (one may wait behind another page's events).
    if (result.kind == PacketReceiver::Kind::packet) forgetUnproven(ref);
    return result;
}

ClientInfo clientInfo(ClientRef ref) {
    Guard guard(lockOf(client_table_lock));
    if (ref.index >= kTableSize || table().slots[ref.index].serial != ref.serial) return {};
    return table().slots[ref.index].info;
}

size_t clientByCookie(std::string_view cookieHeader) {
    Guard guard(lockOf(http_lock));
    const WebwinState &s = state();
    // 0 means no client; slot 0 is never searched, so a match is always 1 or more.
    if (!s.cookie_auth) return 0;
    const std::string cookie = cookieFromHeader(cookieHeader, kCookieName);
    if (cookie.empty()) return 0;
    for (size_t slot = 1; slot < kTableSize; ++slot) {
        // Empty entries are skipped, so an unset slot never matches.
        if (!s.auth_cookies[slot].empty() && sameSecret(s.auth_cookies[slot], cookie)) return slot;
    }
    return 0;
}

bool acceptToken(WebwinWindow &window, ClientRef ref) {
    Guard guard(lockOf(client_table_lock));
    ClientSlot *slot = slotOf(window, ref);
    if (slot == nullptr) return false;
    forgetUnproven(ref);
    Guard tokens(lockOf(token_lock));
    slot->token_ok = true;
    // page_accepted records that some page of the window proved the token.
    window.page_accepted = true;
    if (window.has_single_client && window.single_client.index == ref.index &&
        window.single_client.serial == ref.serial) {
        window.single_client_token_ok = true;
    }
    return true;
}

std::vector<ClientRef> pagesWithoutToken(WebwinWindow &window, std::chrono::milliseconds after) {
    std::vector<ClientRef> silent;
    const auto now = std::chrono::steady_clock::now();
    Guard guard(lockOf(client_table_lock));
    for (const Unproven &page : table().unproven) {
        // Pages stay listed after being returned; only acceptToken, a kept packet or clearing the
        // slot removes them.
        if (page.window == window.id && now - page.since > after) silent.push_back(page.ref);
    }
    return silent;
}

std::optional<ClientRef> singleClient(WebwinWindow &window) {
    Guard guard(lockOf(client_table_lock));
    Guard tokens(lockOf(token_lock));
    if (!window.has_single_client) return std::nullopt;
    return window.single_client;
}

std::optional<ClientRef> clientAt(WebwinWindow &window, size_t index) {
    Guard guard(lockOf(client_table_lock));
    if (index >= kTableSize) return std::nullopt;
    const ClientSlot &slot = table().slots[index];
    if (slot.connection == nullptr || slot.window != window.id) return std::nullopt;
    return ClientRef{index, slot.serial};
}

void sendToClient(WebwinWindow &window, ClientRef ref, uint16_t id, unsigned char command, std::string_view payload,
                  bool bypass) {
    // Window id 0 and ids above kLastWindowId send nothing; the packet is built before the lock is
    // taken.
    if (window.id == 0 || window.id > kLastWindowId) return;
    const std::string packet = buildPacket(id, command, payload);
    Guard guard(lockOf(client_table_lock));
    ClientSlot *slot = slotOf(window, ref);
    // With bypass, a page that has not proved the token still gets the packet; a stale ref or a
    // window no longer connected gets nothing.
    if (slot == nullptr || (!bypass && !tokenAccepted(*slot)) || !windowConnected(window)) return;
    write(slot->connection, MG_WEBSOCKET_OPCODE_BINARY, packet);
}

void sendAll(WebwinWindow &window, unsigned char command, std::string_view payload) {
    // With one client per window only the single client gets the packet, and only once it has
    // proved the token; otherwise every proven page of the window gets the same packet, built
    // once.
    if (!state().multi_client) {
        const auto single = singleClient(window);
        if (single) sendToClient(window, *single, 0, command, payload, false);
        return;
    }
    const std::string packet = buildPacket(0, command, payload);
    Guard guard(lockOf(client_table_lock));
    if (!windowConnected(window)) return;
    for (ClientSlot &slot : table().slots) {
        if (slot.connection != nullptr && slot.window == window.id && tokenAccepted(slot)) {
            write(slot.connection, MG_WEBSOCKET_OPCODE_BINARY, packet);
        }
    }
}

void writeFrame(mg_connection *connection, std::string_view packet) {
    // Only the write lock is taken here, not client_table_lock.
    write(connection, MG_WEBSOCKET_OPCODE_BINARY, packet);
}

}  // namespace webwin
