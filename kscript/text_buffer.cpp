#include "text_buffer.h"

#include <cstring>

#include "bridge/integer_road.h"
#include "memory.h"
#include "object.h"
#include "stop_request.h"
#include "vm/vm.h"

namespace {

// Texts up to this length are made as ordinary strings: copying them costs less than a buffer.
constexpr size_t BUFFERED_TEXT_MIN = 256;
// The smallest buffer made.
constexpr size_t BUFFER_CAPACITY_MIN = 1024;
// Texts this short may be integers, which hash by their value.
constexpr int SHORT_INTEGER_TEXT_MAX = SHORT_INTEGER_DIGITS_MAX + 1;

size_t buffer_bytes(size_t capacity) {
    return sizeof(TextBuffer) + capacity;
}

uint32_t hash_polled(uint32_t hash, const char *chars, size_t length) {
    while (length > TEXT_STOP_POLL_BYTES) {
        hash = string_hash_continue(hash, chars, TEXT_STOP_POLL_BYTES);
        chars += TEXT_STOP_POLL_BYTES;
        length -= TEXT_STOP_POLL_BYTES;
        engineStopPoint();
    }
    return string_hash_continue(hash, chars, length);
}

// A text of `length` bytes and its terminator, in a new buffer with room to grow by as much
// again when the machine's memory allows it.
TextBuffer *buffer_for(size_t length) {
    size_t needed = length + 1;
    size_t roomy = needed < BUFFER_CAPACITY_MIN / 2 ? BUFFER_CAPACITY_MIN : 2 * needed;
    return text_buffer_new(mem_can_hold(buffer_bytes(roomy)) ? roomy : needed);
}

// Where the new text is written until it is a string: freed, or ended again at the base's end,
// when anything (a stop, memory running out) ends the making early.
struct Draft {
    TextBuffer *buffer = nullptr;
    bool fresh = false; // a new buffer, which nothing holds yet
    size_t start = 0;   // in place: the used bytes before the draft
    bool done = false;

    ~Draft() {
        if (done || buffer == nullptr) return;
        if (fresh) {
            text_buffer_free(buffer);
        } else {
            buffer->used = start;
            buffer->data()[start] = '\0';
        }
    }
};

bool ends_buffer(const StringObject *string) {
    TextBuffer *buffer = string->buffer;
    return string->chars + string->length == buffer->data() + buffer->used;
}

} // namespace

TextBuffer *text_buffer_new(size_t capacity) {
    auto *buffer = static_cast<TextBuffer *>(mem_reallocate(nullptr, 0, buffer_bytes(capacity)));
    buffer->capacity = capacity;
    buffer->used = 0;
    buffer->holders = 0;
    buffer->data()[0] = '\0';
    return buffer;
}

void text_buffer_free(TextBuffer *buffer) {
    mem_reallocate(buffer, buffer_bytes(buffer->capacity), 0);
}

void text_buffer_hold(TextBuffer *buffer) {
    buffer->holders++;
}

void text_buffer_release(TextBuffer *buffer) {
    if (--buffer->holders == 0) text_buffer_free(buffer);
}

void text_copy_polled(char *to, const char *from, size_t length) {
    while (length > TEXT_STOP_POLL_BYTES) {
        std::memcpy(to, from, TEXT_STOP_POLL_BYTES);
        to += TEXT_STOP_POLL_BYTES;
        from += TEXT_STOP_POLL_BYTES;
        length -= TEXT_STOP_POLL_BYTES;
        engineStopPoint();
    }
    if (length > 0) std::memcpy(to, from, length);
}

StringObject *string_extend(StringObject *base, int skip, int end, std::span<const std::string_view> tail) {
    char *head = base->chars + skip;
    auto headLength = static_cast<size_t>(end - skip);
    size_t tailLength = 0;
    for (std::string_view piece : tail) tailLength += piece.size();
    if (tailLength > static_cast<size_t>(STRING_LENGTH_MAX) - headLength) mem_out_of_memory();
    size_t length = headLength + tailLength;

    if (length < BUFFERED_TEXT_MIN) {
        char text[BUFFERED_TEXT_MIN];
        if (headLength > 0) std::memcpy(text, head, headLength);
        size_t at = headLength;
        for (std::string_view piece : tail) {
            if (!piece.empty()) std::memcpy(text + at, piece.data(), piece.size());
            at += piece.size();
        }
        return string_copy(text, static_cast<int>(length));
    }

    Draft draft;
    char *chars = nullptr;
    TextBuffer *buffer = base->buffer;
    // Base is the only string left in its buffer: what lay after it is nobody's.
    if (end == base->length && buffer != nullptr && buffer->holders == 1 && !ends_buffer(base)) {
        buffer->used = static_cast<size_t>(base->chars + base->length - buffer->data());
        buffer->data()[buffer->used] = '\0';
    }
    if (end == base->length && buffer != nullptr && ends_buffer(base) &&
        buffer->capacity - buffer->used > tailLength) {
        draft.buffer = buffer;
        draft.start = buffer->used;
        chars = head;
    } else {
        draft.buffer = buffer_for(length);
        draft.fresh = true;
        chars = draft.buffer->data();
        text_copy_polled(chars, head, headLength);
    }
    size_t at = headLength;
    for (std::string_view piece : tail) {
        text_copy_polled(chars + at, piece.data(), piece.size());
        at += piece.size();
    }
    chars[length] = '\0';
    draft.buffer->used = static_cast<size_t>(chars + length - draft.buffer->data());

    // Long texts hash character by character: the head's steps are the base's own hash when
    // nothing of it was left out.
    uint32_t hash = skip == 0 && end == base->length && base->length > SHORT_INTEGER_TEXT_MAX
                        ? base->hash
                        : hash_polled(string_hash("", 0), head, headLength);
    hash = hash_polled(hash, chars + headLength, tailLength);
    auto intLength = static_cast<int>(length);
    if (StringObject *interned = table_find_string(&vm_machine.strings, chars, intLength, hash)) return interned;

    StringObject *string = string_new(chars, intLength, hash);
    string->buffer = draft.buffer;
    text_buffer_hold(draft.buffer);
    draft.done = true;
    return string_intern(string);
}

bool string_is_terminated(const StringObject *string) {
    return string->buffer == nullptr || ends_buffer(string);
}

const char *string_terminated_text(const StringObject *string, std::string &scratch) {
    if (string->chars == nullptr) return string_text_view(string, scratch).data();
    if (string_is_terminated(string)) return string->chars;
    scratch.assign(string->chars, static_cast<size_t>(string->length));
    return scratch.c_str();
}

std::string_view string_text_view(const StringObject *string, std::string &scratch) {
    if (string->chars != nullptr) return {string->chars, static_cast<size_t>(string->length)};
    scratch.clear();
    integer_append_text(string->limbs, static_cast<size_t>(string->limbCount), string->limbsNegative, scratch);
    return scratch;
}

void string_terminate(StringObject *string) {
    TextBuffer *buffer = string->buffer;
    if (string_is_terminated(string)) return;
    if (buffer->holders == 1) {
        buffer->used = static_cast<size_t>(string->chars + string->length - buffer->data());
        buffer->data()[buffer->used] = '\0';
        return;
    }
    auto size = static_cast<size_t>(string->length) + 1;
    char *own = mem_allocate<char>(size);
    text_copy_polled(own, string->chars, size - 1);
    own[size - 1] = '\0';
    string->chars = own;
    string->buffer = nullptr;
    text_buffer_release(buffer);
}
