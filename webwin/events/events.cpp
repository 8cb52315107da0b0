/*
 * Each page event or call gets a numbered slot in its window's events table, holding its arguments
 * and later its answer. Handlers bound by name, or by the empty name for all events, are looked up
 * under bind_lock and then run without it. While a handler runs, the exported getters read
 * arguments by window and event number under memory_lock, and the return functions write the
 * slot's response. The slot is taken before handlers run and freed after them. In asynchronous
 * mode awaitResponse first polls until an answer is marked done. For calls, the answer is sent
 * only after the slot is freed.
 */
#include "events.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "protocol/connections.h"

namespace webwin {
namespace {

// argumentAt hands out "" for an argument larger than this, though the size getters still report
// the recorded size.
constexpr size_t kMaxArgumentSize = 64000000;

// Takes a free event number (going round from the last one) for a new slot; false when all
// 65,535 are in use.
bool newEventSlot(WebwinWindow &window, EventSlot *slot, size_t &number) {
    Guard guard(lockOf(memory_lock));
    for (size_t step = 1; step <= kTableSize; ++step) {
        // The search starts just after the last number used. With last_event 5 it tries 6, 7 and
        // so on, wraps to 0 after kTableSize-1, and tries 5 itself last.
        const size_t candidate = (window.last_event + step) % kTableSize;
        if (window.events.count(candidate) == 0) {
            window.events[candidate] = slot;
            window.last_event = candidate;
            number = candidate;
            return true;
        }
    }
    return false;
}

// The slot is deleted outside the lock. A second call for the same number finds nothing and
// returns.
void freeEventSlot(WebwinWindow &window, size_t number) {
    EventSlot *slot = nullptr;
    {
        Guard guard(lockOf(memory_lock));
        const auto found = window.events.find(number);
        if (found == window.events.end()) return;
        slot = found->second;
        window.events.erase(found);
    }
    delete slot;
}

// Polls the slot's answer (asynchronous mode) until it is set, the library exits or the window goes.
void awaitResponse(WebwinWindow &window, size_t number) {
    // In synchronous mode the answer is simply read once the handler returns, so there is nothing
    // to wait for.
    if (!state().async_response) return;
    // Comparing the pointer also stops the wait when the id now maps to another window.
    while (!exiting() && windowOf(window.id) == &window) {
        {
            Guard guard(lockOf(memory_lock));
            const auto found = window.events.find(number);
            if (found == window.events.end()) return;
            // response_lock is taken inside memory_lock, the same order setResponse uses.
            Guard response(lockOf(response_lock));
            if (found->second->response_done) return;
        }
        sleepMs(10);
    }
}

// The bind of a name: its id and handler, looked up under bind_lock (never held while it runs).
bool findBind(WebwinWindow &window, std::string_view name, size_t &id, Bind &bind) {
    // The bind is copied out, so its handler can run after the lock is released and rebinding
    // cannot change it mid-call.
    Guard guard(lockOf(bind_lock));
    for (const auto &entry : window.binds) {
        if (entry.second.name == name) {
            id = entry.first;
            bind = entry.second;
            return true;
        }
    }
    return false;
}

// The slot of an event record, when its window still holds it.
EventSlot *slotOfEvent(const WebwinEvent *event, WebwinWindow *&window) {
    if (event == nullptr) return nullptr;
    window = windowOf(event->window);
    if (window == nullptr) return nullptr;
    return eventSlot(*window, event->event_number);
}

// An answer for an event whose slot is already freed is dropped. A later answer replaces an
// earlier one. response_done is set only in asynchronous mode, where awaitResponse watches it.
void setResponse(size_t windowId, size_t number, std::string text) {
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return;
    Guard guard(lockOf(memory_lock));
    EventSlot *slot = eventSlot(*window, number);
    if (slot == nullptr) return;
    slot->response = std::move(text);
    if (state().async_response) {
        Guard response(lockOf(response_lock));
        slot->response_done = true;
    }
}

void setResponse(WebwinEvent *event, std::string text) {
    if (event == nullptr) return;
    setResponse(event->window, event->event_number, std::move(text));
}

// The argument text of an event (empty when absent); null for an index past 16 or a gone event.
const char *argumentAt(size_t windowId, size_t number, size_t index, size_t *size) {
    // The size is cleared first so every early return reports 0.
    if (size != nullptr) *size = 0;
    if (index >= kMaxArguments || exiting()) return nullptr;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return nullptr;
    Guard guard(lockOf(memory_lock));
    EventSlot *slot = eventSlot(*window, number);
    if (slot == nullptr) return nullptr;
    if (size != nullptr) *size = slot->sizes[index];
    // A null, empty or oversized argument reads as "", while *size keeps the recorded size.
    if (slot->arguments[index] == nullptr || slot->sizes[index] < 1 || slot->sizes[index] > kMaxArgumentSize) return "";
    return slot->arguments[index];
}

// A number's text: only texts of 1 to 20 characters are converted.
bool numberText(const char *text, std::string &out) {
    if (text == nullptr) return false;
    // strnlen reads at most 21 characters, so an overlong text is refused without being scanned to
    // its end. A 25-digit text gives length 21 and converts to 0.
    const size_t length = strnlen(text, 21);
    if (length < 1 || length > 20) return false;
    out.assign(text, length);
    return true;
}

long long toInt(const char *text) {
    std::string digits;
    if (!numberText(text, digits)) return 0;
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    // Out-of-range input such as "99999999999999999999" sets ERANGE and yields 0. Text without
    // digits, such as "abc", gives 0 from strtoll.
    return errno == ERANGE ? 0 : value;
}

double toFloat(const char *text) {
    std::string digits;
    if (!numberText(text, digits)) return 0.0;
    // No range check here, unlike toInt. Text without a number gives 0.0.
    return std::strtod(digits.c_str(), nullptr);
}

bool toBool(const char *text) {
    if (text == nullptr) return false;
    // Only the first character counts: "0", "false" and "False" are false; "1", "true" and "yes"
    // are true.
    return !(text[0] == '0' || text[0] == 'f' || text[0] == 'F');
}

// The all-events handler runs first, then the element's own handler, both with the same event.
// bind_id holds the id of whichever ran last.
void runHandlers(WebwinWindow &window, WebwinEvent &event, std::string_view element) {
    size_t id = 0;
    Bind bind;
    bool ran = false;
    if (!exiting() && hasAllEvents(window) && findBind(window, "", id, bind) && bind.handler != nullptr) {
        event.bind_id = id;
        bind.handler(&event);
        ran = true;
    }
    if (!exiting() && !element.empty() && findBind(window, element, id, bind) && bind.handler != nullptr) {
        event.bind_id = id;
        bind.handler(&event);
        ran = true;
    }
    // Only a handler that ran can answer: an event nobody handles must not hold its thread
    // (nor, with event blocking, every window's events).
    if (ran) awaitResponse(window, event.event_number);
}

// Installed by webwin_interface_bind as the handler of named binds. It passes the event's raw
// fields to the interface handler, then waits for an answer given through
// webwin_interface_set_response.
void interfaceBindHandler(WebwinEvent *event) {
    init();
    if (exiting() || event == nullptr) return;
    WebwinWindow *window = windowOf(event->window);
    if (window == nullptr) return;
    size_t id = 0;
    Bind bind;
    const std::string_view element = event->element == nullptr ? "" : event->element;
    if (!element.empty() && findBind(*window, element, id, bind) && bind.interface_handler != nullptr) {
        bind.interface_handler(event->window, event->event_type, event->element, event->event_number, id);
    }
    awaitResponse(*window, event->event_number);
}

// Installed for the empty-name entry. It does not wait itself; runHandlers waits afterwards
// because a handler ran.
void interfaceAllEventsHandler(WebwinEvent *event) {
    if (event == nullptr) return;
    WebwinWindow *window = windowOf(event->window);
    size_t id = 0;
    Bind bind;
    if (window != nullptr && hasAllEvents(*window) && findBind(*window, "", id, bind) &&
        bind.interface_handler != nullptr) {
        bind.interface_handler(event->window, event->event_type, event->element, event->event_number, id);
    }
}

// A fresh bind id for the window, or the id of the bind of that name; false past 65,535 ids.
bool bindIdFor(WebwinWindow &window, const std::string &name, bool byName, size_t &id) {
    if (byName) {
        for (const auto &entry : window.binds) {
            if (entry.second.name == name) {
                id = entry.first;
                return true;
            }
        }
    }
    if (state().next_bind_id >= kTableSize) return false;
    id = state().next_bind_id++;
    window.binds[id] = Bind();
    return true;
}

}  // namespace

// The pointer stays valid only until freeEventSlot deletes the slot, which is why callers that use
// it hold memory_lock around the use.
EventSlot *eventSlot(WebwinWindow &window, size_t number) {
    Guard guard(lockOf(memory_lock));
    const auto found = window.events.find(number);
    return found == window.events.end() ? nullptr : found->second;
}

void releaseEventSlots(WebwinWindow &window) {
    Guard guard(lockOf(memory_lock));
    for (auto &entry : window.events) delete entry.second;
    window.events.clear();
}

// Names follow the order of binds and include the empty name of an all-events entry. The
// has_all_events flag goes to tokenAnswer with them.
std::string bindList(WebwinWindow &window) {
    Guard guard(lockOf(bind_lock));
    std::vector<std::string> names;
    for (const auto &entry : window.binds) names.push_back(entry.second.name);
    return tokenAnswer(names, window.has_all_events);
}

bool hasAllEvents(WebwinWindow &window) {
    Guard guard(lockOf(bind_lock));
    return window.has_all_events;
}

// The argument is copied into a local string that the slot points into. That string lives until
// after freeEventSlot, so the slot never outlives the text it points to.
void dispatchEvent(WebwinWindow &window, ClientRef client, size_t type, std::string_view element,
                   const std::string_view *argument) {
    auto *slot = new EventSlot();
    slot->client = client;
    std::string argumentText;
    if (argument != nullptr) {
        argumentText = std::string(*argument);
        slot->arguments[0] = argumentText.c_str();
        slot->sizes[0] = argumentText.size();
        slot->count = 1;
    }
    size_t number = 0;
    // With no free event number the event is dropped without running any handler.
    if (!newEventSlot(window, slot, number)) {
        delete slot;
        return;
    }
    // A disconnected client is not queried, and its event carries null cookies.
    const ClientInfo info = type == EVENT_DISCONNECTED ? ClientInfo() : clientInfo(client);
    // Element and cookies are copied into locals so the event can hand out writable char pointers
    // for the handler's duration.
    std::string elementText(element);
    std::string cookies = info.cookies;
    WebwinEvent event{window.id, type, elementText.data(), number, 0, info.client_id, client.index,
                      type == EVENT_DISCONNECTED ? nullptr : cookies.data()};
    runHandlers(window, event, element);
    freeEventSlot(window, number);
}

// Argument pointers point into packet, so packet must outlive the slot, which is freed before the
// answer is sent. Every path after a readable head sends an answer, empty when no slot, no
// readable call or no response.
void handleCall(WebwinWindow &window, ClientRef client, std::string_view packet) {
    const auto head = readHead(packet);
    if (!head) return;
    const auto call = readCall(packet);
    std::string answer;
    auto *slot = new EventSlot();
    slot->client = client;
    size_t number = 0;
    if (!newEventSlot(window, slot, number)) {
        delete slot;
        sendToClient(window, client, head->id, CMD_CALL_FUNC, "", false);
        return;
    }
    if (call) {
        {
            Guard guard(lockOf(memory_lock));
            for (size_t k = 0; k < call->arguments.size(); ++k) {
                slot->sizes[k] = call->arguments[k].size;
                // Zero-size arguments stay null, and argumentAt then gives "".
                if (call->arguments[k].size > 0) slot->arguments[k] = packet.data() + call->arguments[k].offset;
            }
            slot->count = call->arguments.size();
        }
        const ClientInfo info = clientInfo(client);
        std::string name(call->name);
        std::string cookies = info.cookies;
        WebwinEvent event{window.id, EVENT_CALL, name.data(), number, 0, info.client_id, client.index, cookies.data()};
        size_t id = 0;
        Bind bind;
        // Calls run only the handler bound to the called name; the all-events handler is not run
        // for them.
        if (!exiting() && findBind(window, name, id, bind) && bind.handler != nullptr) {
            event.bind_id = id;
            bind.handler(&event);
            awaitResponse(window, number);
        }
        // The response is read under memory_lock because setResponse writes it under the same
        // lock.
        Guard guard(lockOf(memory_lock));
        answer = slot->response;
    }
    // The event ends before its answer goes: a page that has its answer finds the event gone.
    freeEventSlot(window, number);
    sendToClient(window, client, head->id, CMD_CALL_FUNC, answer, false);
}

// Answers only the "high_contrast" query, with a bool; any other text gets no answer.
void coreApiHandler(WebwinEvent *event) {
    const char *what = webwin_get_string(event);
    if (what != nullptr && std::strcmp(what, "high_contrast") == 0) webwin_return_bool(event, webwin_is_high_contrast());
}

}  // namespace webwin

using namespace webwin;

// Returns 0 on any refusal. Binding an existing name again keeps its id and replaces the handler.
// A null handler only reserves the name and keeps any earlier handler. Connected pages are told
// the name after bind_lock is released.
extern "C" size_t webwin_bind(size_t windowId, const char *element, void (*handler)(WebwinEvent *e)) {
    if (!enter()) return 0;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return 0;
    const std::string name = textArgument(element);
    // The page learns the names as one list separated by ",": such a name would reach it as others.
    if (name.find(',') != std::string::npos) {
        logError("webwin_bind() refused: a name with \",\"");
        return 0;
    }
    size_t id = 0;
    bool announce = false;
    {
        Guard guard(lockOf(bind_lock));
        // An empty name is the all-events entry: reused like any name.
        if (!bindIdFor(*window, name, true, id)) {
            logError("webwin_bind() refused: no bind ids are left");
            return 0;
        }
        Bind &bind = window->binds[id];
        bind.name = name;
        if (handler != nullptr) {
            bind.handler = handler;
            // The all-events flag is set only when a handler comes with the empty name.
            if (name.empty()) {
                window->has_all_events = true;
            } else {
                announce = true;
            }
        }
    }
    // Pages already connected learn the new name.
    if (announce) sendAll(*window, CMD_NEW_ID, name);
    return id;
}

// A named bind goes through webwin_bind with interfaceBindHandler, then gets the interface handler
// stored. The empty name gets the all-events entry with interfaceAllEventsHandler.
extern "C" size_t webwin_interface_bind(size_t windowId, const char *element,
                                        void (*handler)(size_t, size_t, char *, size_t, size_t)) {
    if (!initialised() || exiting()) return 0;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return 0;
    const std::string name = textArgument(element);
    size_t id = 0;
    if (!name.empty()) {
        id = webwin_bind(windowId, element, interfaceBindHandler);
        // An id of 0 while the window remains is still looked up; the name check below then
        // returns 0.
        if (id == 0 && windowOf(windowId) == nullptr) return 0;
        Guard guard(lockOf(bind_lock));
        const auto found = window->binds.find(id);
        if (found == window->binds.end() || found->second.name != name) return 0;
        found->second.interface_handler = handler;
        return id;
    }
    init();
    Guard guard(lockOf(bind_lock));
    if (!bindIdFor(*window, "", true, id)) return 0;
    Bind &bind = window->binds[id];
    bind.name.clear();
    bind.handler = interfaceAllEventsHandler;
    bind.interface_handler = handler;
    window->has_all_events = true;
    return id;
}

extern "C" void webwin_set_context(size_t windowId, const char *element, void *context) {
    if (!enter()) return;
    WebwinWindow *window = windowOf(windowId);
    if (window == nullptr) return;
    const std::string name = textArgument(element);
    // Binding with a null handler gives the name an id without touching its handler.
    // webwin_get_context finds the context again by the event's element name.
    const size_t id = webwin_bind(windowId, element, nullptr);
    Guard guard(lockOf(bind_lock));
    const auto found = window->binds.find(id);
    if (found != window->binds.end() && found->second.name == name) found->second.context = context;
}

extern "C" void *webwin_get_context(WebwinEvent *e) {
    if (!enter() || e == nullptr) return nullptr;
    WebwinWindow *window = windowOf(e->window);
    if (window == nullptr) return nullptr;
    size_t id = 0;
    Bind bind;
    return findBind(*window, e->element == nullptr ? "" : e->element, id, bind) ? bind.context : nullptr;
}

extern "C" void webwin_set_event_blocking(size_t windowId, bool status) {
    if (!enter()) return;
    if (WebwinWindow *window = windowOf(windowId)) window->event_blocking = status;
}

extern "C" const char *webwin_get_string_at(WebwinEvent *e, size_t index) {
    init();
    if (e == nullptr) return nullptr;
    return argumentAt(e->window, e->event_number, index, nullptr);
}

// A missing or null argument reads as 0 through numberText.
extern "C" long long int webwin_get_int_at(WebwinEvent *e, size_t index) { return toInt(webwin_get_string_at(e, index)); }

extern "C" double webwin_get_float_at(WebwinEvent *e, size_t index) { return toFloat(webwin_get_string_at(e, index)); }

extern "C" bool webwin_get_bool_at(WebwinEvent *e, size_t index) { return toBool(webwin_get_string_at(e, index)); }

extern "C" size_t webwin_get_size_at(WebwinEvent *e, size_t index) {
    init();
    if (e == nullptr) return 0;
    size_t size = 0;
    argumentAt(e->window, e->event_number, index, &size);
    return size;
}

extern "C" size_t webwin_get_count(WebwinEvent *e) {
    init();
    WebwinWindow *window = nullptr;
    // The count is read under memory_lock, so a slot freed concurrently gives 0 instead of a stale
    // count.
    Guard guard(lockOf(memory_lock));
    const EventSlot *slot = slotOfEvent(e, window);
    return slot == nullptr ? 0 : slot->count;
}

extern "C" const char *webwin_get_string(WebwinEvent *e) { return webwin_get_string_at(e, 0); }
extern "C" long long int webwin_get_int(WebwinEvent *e) { return webwin_get_int_at(e, 0); }
extern "C" double webwin_get_float(WebwinEvent *e) { return webwin_get_float_at(e, 0); }
extern "C" bool webwin_get_bool(WebwinEvent *e) { return webwin_get_bool_at(e, 0); }
extern "C" size_t webwin_get_size(WebwinEvent *e) { return webwin_get_size_at(e, 0); }

// Window and event number are the ones passed to an interface handler, with the same index rules
// as the event getters.
extern "C" const char *webwin_interface_get_string_at(size_t window, size_t number, size_t index) {
    if (exiting() || windowOf(window) == nullptr) return nullptr;
    return argumentAt(window, number, index, nullptr);
}

extern "C" long long int webwin_interface_get_int_at(size_t window, size_t number, size_t index) {
    return toInt(webwin_interface_get_string_at(window, number, index));
}

extern "C" double webwin_interface_get_float_at(size_t window, size_t number, size_t index) {
    return toFloat(webwin_interface_get_string_at(window, number, index));
}

extern "C" bool webwin_interface_get_bool_at(size_t window, size_t number, size_t index) {
    return toBool(webwin_interface_get_string_at(window, number, index));
}

extern "C" size_t webwin_interface_get_size_at(size_t window, size_t number, size_t index) {
    if (exiting() || windowOf(window) == nullptr) return 0;
    size_t size = 0;
    argumentAt(window, number, index, &size);
    return size;
}

extern "C" void webwin_return_string(WebwinEvent *e, const char *text) {
    // A null or empty text leaves the response as it was, so an unanswered call still sends "".
    if (text == nullptr || text[0] == '\0') return;
    if (!enter()) return;
    setResponse(e, textArgument(text));
}

extern "C" void webwin_return_int(WebwinEvent *e, long long int value) {
    if (!enter()) return;
    // "%lld" of the smallest long long is 20 characters, which fits with the terminating NUL.
    char text[21];
    std::snprintf(text, sizeof text, "%lld", value);
    setResponse(e, text);
}

extern "C" void webwin_return_float(WebwinEvent *e, double value) {
    if (!enter()) return;
    char text[21];
    // "%lf" prints six decimals: 0.5 becomes "0.500000".
    std::snprintf(text, sizeof text, "%lf", value);
    setResponse(e, text);
}

extern "C" void webwin_return_bool(WebwinEvent *e, bool value) {
    if (!enter()) return;
    char text[2];
    // The answer is "1" or "0".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<unsigned char>(value)));
    setResponse(e, text);
}

extern "C" void webwin_interface_set_response(size_t window, size_t number, const char *text) {
    if (!enter()) return;
    setResponse(window, number, textArgument(text));
}
