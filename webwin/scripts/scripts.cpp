/*
 * Exposes the C calls that send scripts, raw bytes, navigation and close requests to a window's
 * pages, either to every accepted page through sendAll or to the one page of an event through
 * sendToClient. A waiting script call takes a free id in a shared wait table under script_lock,
 * sends CMD_JS with that id, then polls every millisecond. The poll ends when scriptAnswer, run on
 * a message thread for an incoming CMD_JS packet, records the answer, or when the deadline passes,
 * the process exits or the window leaves the table. The interface variants rebuild an event from a
 * window id and event number before calling the event-based calls.
 */
#include "scripts.h"

#include <chrono>
#include <cstring>

#include "events/events.h"
#include "portable/packets.h"
#include "portable/script_waits.h"
#include "protocol/connections.h"
#include "webview/webview.h"
#include "webwin.h"
#include "windows/window_record.h"

namespace webwin {
namespace {

// The callers waiting for script answers, under script_lock. A caller that stops waiting
// withdraws its buffer, so a late answer finds none.
ScriptWaits &scripts() {
    // Built on first use with kTableSize entries; the pointer is never deleted.
    static auto *table = new ScriptWaits(kTableSize);
    return *table;
}

// An answer matches a wait only when window id, table index and serial all agree, so a later
// connection reusing the same index cannot satisfy an older wait.
ScriptTarget targetOf(const WebwinWindow &window, ClientRef client) {
    return ScriptTarget{window.id, client.index, client.serial};
}

// The page of an event: the slot's own connection while the event lives, else the
// connection now at the event's index, when it belongs to the window.
std::optional<ClientRef> clientOfEvent(WebwinWindow &window, const WebwinEvent &event) {
    {
        Guard guard(lockOf(memory_lock));
        // The slot's connection is used only while the slot still exists and its index equals the
        // event's connection_id; otherwise the page now at that index is looked up.
        if (const EventSlot *slot = eventSlot(window, event.event_number)) {
            if (slot->client.index == event.connection_id) return slot->client;
        }
    }
    return clientAt(window, event.connection_id);
}

// Layout is the function name, one NUL, then the raw bytes: function "f" with 3 bytes gives 5
// bytes, 'f', 0, b0, b1, b2.
std::string rawPayload(const char *function, const void *raw, size_t size) {
    std::string payload = textArgument(function);
    payload.push_back('\0');
    payload.append(static_cast<const char *>(raw), size);
    return payload;
}

}  // namespace

// Fails on a null event, a window no longer in the table, or a page that cannot be found; `client`
// is written only on success.
WebwinWindow *eventWindow(const WebwinEvent *event, ClientRef &client) {
    if (event == nullptr) return nullptr;
    WebwinWindow *window = windowOf(event->window);
    if (window == nullptr) return nullptr;
    const auto found = clientOfEvent(*window, *event);
    if (!found) return nullptr;
    client = *found;
    return window;
}

// Fills only the window, the number and the slot's connection index; every other field is zero or
// null. Fails when the call is refused, the window is gone or no slot of that number exists.
bool interfaceEvent(size_t windowId, size_t number, WebwinEvent &event) {
    if (!enter()) return false;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return false;
    Guard guard(lockOf(memory_lock));
    const EventSlot *slot = eventSlot(*window, number);
    if (slot == nullptr) return false;
    // Read under memory_lock, so the slot cannot change while its client index is copied.
    event = WebwinEvent{windowId, 0, nullptr, number, 0, 0, slot->client.index, nullptr};
    return true;
}

// Reached without event_block_lock, so a handler blocking events can still receive its own answer.
void scriptAnswer(WebwinWindow &window, ClientRef from, uint16_t id, std::string_view packet) {
    const auto answer = readScriptAnswer(packet);
    Guard guard(lockOf(script_lock));
    // Nobody waits (timed out, never asked, or asked another page): the answer is dropped. A
    // short answer is an empty one.
    scripts().answer(id, targetOf(window, from), answer && answer->error,
                     answer ? std::string_view(answer->result) : std::string_view());
}

}  // namespace webwin

using namespace webwin;

// Fire-and-forget: an empty or null script sends nothing, and no answer is awaited.
extern "C" void webwin_run(size_t windowId, const char *script) {
    if (!enter() || script == nullptr || script[0] == '\0') return;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr || !windowConnected(*window)) return;
    sendAll(*window, CMD_JS_QUICK, textArgument(script));
}

extern "C" void webwin_run_client(WebwinEvent *e, const char *script) {
    if (!enter() || script == nullptr || script[0] == '\0') return;
    ClientRef client;
    WebwinWindow *window = eventWindow(e, client);
    if (window == nullptr || !windowConnected(*window)) return;
    sendToClient(*window, client, 0, CMD_JS_QUICK, textArgument(script), false);
}

extern "C" bool webwin_script_client(WebwinEvent *e, const char *script, size_t timeout, char *buffer,
                                     size_t buffer_length) {
    // The buffer is zeroed before any check, so every failed call leaves the caller an empty
    // string.
    if (buffer == nullptr) buffer_length = 0;
    if (buffer_length > 0) std::memset(buffer, 0, buffer_length);
    if (!enter() || script == nullptr || script[0] == '\0') return false;
    ClientRef client;
    WebwinWindow *window = eventWindow(e, client);
    if (window == nullptr || !windowConnected(*window)) return false;
    // An answer is written into the buffer: without one, a scratch byte takes its place.
    char scratch = 0;
    if (buffer_length == 0) {
        buffer = &scratch;
        buffer_length = 1;
    }
    uint16_t id = 0;
    {
        Guard guard(lockOf(script_lock));
        const auto taken = scripts().wait(targetOf(*window, client), buffer, buffer_length);
        // Every id already has a waiter.
        if (!taken) {
            logError("webwin_script_client() refused: every script id is awaited");
            return false;
        }
        id = *taken;
    }
    // Sent after the wait is registered and outside the lock, so an answer that arrives before the
    // loop starts is already recorded.
    sendToClient(*window, client, id, CMD_JS, textArgument(script), false);
    // A timeout of 0 or more than 86400 seconds sets no deadline: the loop then ends only on an
    // answer, exit or the window leaving the table. With timeout 5, the end is now plus 5 seconds.
    const bool limited = timeout > 0 && timeout <= 86400;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    while (true) {
        {
            Guard guard(lockOf(script_lock));
            const ScriptWaits::Outcome outcome = scripts().outcome(id);
            const bool gone = exiting() || (limited && std::chrono::steady_clock::now() > end) ||
                              windowOf(e->window) != window;
            if (outcome.done || gone) {
                // Withdrawn under the lock: a late answer never writes into a buffer nobody waits on.
                scripts().release(id);
                // True only for an answer that is not marked as an error.
                return outcome.done && !outcome.error;
            }
        }
        sleepMs(1);
    }
}

extern "C" bool webwin_script(size_t windowId, const char *script, size_t timeout, char *buffer,
                              size_t buffer_length) {
    if (!enter()) return false;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return false;
    // With several pages the call cannot choose one, so it always fails here.
    if (state().multi_client) {
        // An answer needs one page: webwin_script_client.
        if (buffer != nullptr && buffer_length > 0) std::memset(buffer, 0, buffer_length);
        return false;
    }
    const auto single = singleClient(*window);
    if (!single) {
        if (buffer != nullptr && buffer_length > 0) std::memset(buffer, 0, buffer_length);
        return false;
    }
    // The event carries the single page's index, so clientOfEvent falls back to clientAt unless a
    // live slot of this number has the same index.
    WebwinEvent event{windowId, 0, nullptr, kTableSize, 0, 0, single->index, nullptr};
    return webwin_script_client(&event, script, timeout, buffer, buffer_length);
}

extern "C" void webwin_send_raw(size_t windowId, const char *function, const void *raw, size_t size) {
    // Arguments are checked before enter(); a zero size sends nothing.
    if (size == 0 || function == nullptr || function[0] == '\0' || raw == nullptr) return;
    if (!enter()) return;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return;
    sendAll(*window, CMD_SEND_RAW, rawPayload(function, raw, size));
}

extern "C" void webwin_send_raw_client(WebwinEvent *e, const char *function, const void *raw, size_t size) {
    if (size == 0 || function == nullptr || function[0] == '\0' || raw == nullptr) return;
    if (!enter()) return;
    ClientRef client;
    WebwinWindow *window = eventWindow(e, client);
    if (window == nullptr) return;
    sendToClient(*window, client, 0, CMD_SEND_RAW, rawPayload(function, raw, size), false);
}

extern "C" void webwin_navigate(size_t windowId, const char *url) {
    if (!enter()) return;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return;
    // A WebView2 host navigates itself; its page gets no packet.
    if (webviewNavigate(*window, textArgument(url))) return;
    if (!windowConnected(*window)) return;
    sendAll(*window, CMD_NAVIGATION, textArgument(url));
}

extern "C" void webwin_navigate_client(WebwinEvent *e, const char *url) {
    if (!enter()) return;
    ClientRef client;
    WebwinWindow *window = eventWindow(e, client);
    // A WebView2-hosted window is never navigated through a page packet from this call.
    if (window == nullptr || webviewHosted(*window) || !windowConnected(*window)) return;
    sendToClient(*window, client, 0, CMD_NAVIGATION, textArgument(url), false);
}

extern "C" void webwin_close_client(WebwinEvent *e) {
    if (!enter()) return;
    ClientRef client;
    WebwinWindow *window = eventWindow(e, client);
    if (window == nullptr) return;
    // Unlike closeClient, the page closes itself once it has read the packet.
    closePage(*window, client);
}

// Each interface call does nothing, or returns false, when the event number has no live slot.
extern "C" void webwin_interface_run_client(size_t window, size_t number, const char *script) {
    WebwinEvent event{};
    if (interfaceEvent(window, number, event)) webwin_run_client(&event, script);
}

extern "C" bool webwin_interface_script_client(size_t window, size_t number, const char *script, size_t timeout,
                                               char *buffer, size_t buffer_length) {
    WebwinEvent event{};
    if (!interfaceEvent(window, number, event)) return false;
    return webwin_script_client(&event, script, timeout, buffer, buffer_length);
}

extern "C" void webwin_interface_send_raw_client(size_t window, size_t number, const char *function, const void *raw,
                                                 size_t size) {
    WebwinEvent event{};
    if (interfaceEvent(window, number, event)) webwin_send_raw_client(&event, function, raw, size);
}

extern "C" void webwin_interface_navigate_client(size_t window, size_t number, const char *url) {
    WebwinEvent event{};
    if (interfaceEvent(window, number, event)) webwin_navigate_client(&event, url);
}

extern "C" void webwin_interface_close_client(size_t window, size_t number) {
    WebwinEvent event{};
    if (interfaceEvent(window, number, event)) webwin_close_client(&event);
}
