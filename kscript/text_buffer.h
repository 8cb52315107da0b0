// Shared buffers of growing texts. A script that extends a text step by step (s = s + t) would
// copy the whole text at every step; a string made by extending another that ends where its
// buffer's used bytes end is written in place after it, so each step costs what it adds. The
// strings of one buffer all start at its beginning (or one character after) and hold it; the
// buffer is freed with the last of them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct StringObject;

struct TextBuffer {
    size_t capacity; // bytes of text it holds, the terminator included
    size_t used;     // bytes taken: the text of the string that ends last, whose terminator follows
    size_t holders;  // strings whose characters lie here

    char *data() { return reinterpret_cast<char *>(this + 1); }
};

// Through the machine's accounting (may collect; the caller's objects must be reachable).
TextBuffer *text_buffer_new(size_t capacity);
void text_buffer_free(TextBuffer *buffer);
void text_buffer_hold(TextBuffer *buffer);
// One holder less; the buffer is freed with the last.
void text_buffer_release(TextBuffer *buffer);

// Copies and hashes of long texts look at the stop request after every this many bytes.
constexpr size_t TEXT_STOP_POLL_BYTES = size_t(1) << 22;
// memcpy in slices, with a look at the stop request between them (it throws EngineStopped).
void text_copy_polled(char *to, const char *from, size_t length);

// A new interned string: base's characters from `skip` up to `end`, then the pieces of `tail`.
// Written in place after base when it keeps all of base's text after skip, base's characters
// end its buffer's used bytes and the buffer has room; in a new buffer with room to grow as
// much again otherwise (short texts as ordinary strings). base and every string the pieces
// point into must be reachable (they may be collected otherwise), and no piece may point into
// the bytes after base's buffer's used ones.
StringObject *string_extend(StringObject *base, int skip, int end, std::span<const std::string_view> tail);

// Whether the string's characters are followed by a terminator: always, except in a text
// buffer once a longer string was made after them.
bool string_is_terminated(const StringObject *string);
// The characters as a terminated text: their own, or a copy in `scratch` (where a long
// integer's text is not written yet, it is written there).
const char *string_terminated_text(const StringObject *string, std::string &scratch);
// The text: the characters, or a long integer's text not written yet written into `scratch`
// (nothing of the machine's memory is taken).
std::string_view string_text_view(const StringObject *string, std::string &scratch);

// Makes the string's characters terminated again once a longer string was made from it in its
// buffer (a copy of its own when others still hold the buffer; may collect, so the string must
// be reachable). Anything that reads the characters as a terminated text calls it first.
void string_terminate(StringObject *string);
