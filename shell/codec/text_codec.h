// The shell's own UTF-8 <-> UTF-16 codec and the conversions the rest of the shell calls, on
// the engine's coder (utf8.h). Documents in the editing component are UTF-8 bytes; window
// texts, file names and built-in texts are UTF-16. A wide string here always holds UTF-16
// code units, whatever the width of wchar_t on the building system (the codec keeps every
// unit to 16 bits).
//
// The codec neither validates nor reports. Ill-formed UTF-8 decodes by the lenient reading
// (the bit formulas of the class its first byte names). An unpaired surrogate encodes as
// U+FFFD and the unit after it is encoded on its own, so what is written is always well-formed
// UTF-8 and no text is lost. Input is bounded by its length: a sequence the end of the input
// cuts short never reads past it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a sequence cut short by the end of the input decodes to (one unit).
constexpr wchar_t kCutSequenceUnit = 0xFFFD;

// Units that utf8Decode produces for the bytes.
size_t utf16DecodedLength(const unsigned char *bytes, size_t length);
// Decodes into out[0..capacity); returns the units written. A pair is never written half.
size_t utf8Decode(std::string_view bytes, wchar_t *out, size_t capacity);
// Bytes that utf8Encode produces: units are taken until `count` or a 0 unit.
size_t utf8EncodedLength(const wchar_t *units, size_t count);
// Encodes into a buffer of exactly utf8EncodedLength(units, count) bytes.
void utf8Encode(const wchar_t *units, size_t count, char *out);

// NUL-terminated text (null gives an empty string).
std::wstring utf8ToWide(const char *text);
// Counted text: an embedded NUL byte becomes a 0 unit.
std::wstring utf8ToWide(const std::string &text);
std::wstring utf8ToWide(std::string_view text);
// Stops at a 0 unit.
std::string wideToUtf8(std::wstring_view text);
// The form in which terminal lines reach the engine: the same bytes as wideToUtf8, which are
// the platform's UTF-8 of the text (a lone surrogate U+FFFD there too) up to its first NUL.
std::string wstringToUtf8(const std::wstring &text);
// The bytes as wideToUtf8(utf8ToWide(bytes)) writes them (an ill-formed sequence by the lenient
// reading, the text cut at a NUL byte): always well-formed UTF-8. A text that is so already, the
// common case, is handed back as it came, without a further copy.
std::string wellFormedUtf8(std::string bytes);
