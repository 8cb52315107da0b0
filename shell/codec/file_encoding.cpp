#include "file_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "code_pages.h"
#include "utf8/utf8.h"

namespace {

constexpr char kAnsiDefault = '?';

struct Mark {
    const wchar_t *name;
    unsigned char bytes[3];
    size_t length;
};

// First match wins.
constexpr Mark kMarks[] = {
    {L"UTF-8-BOM", {0xEF, 0xBB, 0xBF}, 3},
    {L"UTF-16-LE", {0xFF, 0xFE}, 2},
    {L"UTF-16-BE", {0xFE, 0xFF}, 2},
};

const Mark *markNamed(const std::wstring &encoding) {
    for (const Mark &m : kMarks)
        if (encoding == m.name) return &m;
    return nullptr;
}

// UTF-16 read from a file, or from the ANSI page, as editor text. A UTF-16 file may hold an
// unpaired surrogate: it becomes U+FFFD, as the platform's conversion makes it, and the text
// after it stays.
std::optional<std::string> wideToEditorText(const std::wstring &wide) {
    std::u16string units(wide.size(), u'\0');
    for (size_t i = 0; i < wide.size(); ++i) units[i] = char16_t(uint32_t(wide[i]) & 0xFFFF);
    std::string text = utf8::fromUtf16(units);
    if (text.empty()) return std::nullopt;
    return text;
}

// UTF-16 units in the marked byte order; an odd last byte has no partner and is dropped.
std::wstring unitsOf(const unsigned char *bytes, size_t n, bool bigEndian) {
    std::wstring units(n / 2, L'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
        units[i] = wchar_t(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return units;
}

// The byte of each unit in the system's ANSI page, -1 for a unit it lacks; empty for a page of
// more bytes a character. Made once: the page does not change while the program runs.
const std::vector<short> &ansiBytesOfUnits() {
    static const std::vector<short> table = [] {
        std::vector<short> bytes;
        wchar_t units[256];
        if (!ansiByteTable(units)) return bytes;
        bytes.assign(0x10000, -1);
        for (int byte = 255; byte >= 0; --byte)
            if (units[byte] != 0xFFFF) bytes[size_t(units[byte]) & 0xFFFF] = short(byte);
        return bytes;
    }();
    return table;
}

// UTF-8 to UTF-16 as the platform reads it: each malformed part one U+FFFD.
std::wstring utf16Of(std::string_view text) {
    const std::u16string units = utf8::toUtf16(text);
    return std::wstring(units.begin(), units.end());
}

enum class Output { Utf16Le, Utf16Be, Ansi };

// UTF-8 to UTF-16 units as the platform reads it (each malformed part one U+FFFD), each unit
// written at once in the output's form; `ansi` is the page's table for Output::Ansi. Runs of
// ASCII go eight bytes at a time: they are most of a text. Returns the output's end.
template <Output kind>
char *encodeUnits(const unsigned char *bytes, size_t length, char *out, const short *ansi, bool &held) {
    auto put = [&](char32_t unit) {
        if constexpr (kind == Output::Ansi) {
            const short byte = ansi[size_t(unit) & 0xFFFF];
            if (byte < 0) held = false;
            *out++ = byte < 0 ? kAnsiDefault : char(byte);
        } else if constexpr (kind == Output::Utf16Be) {
            *out++ = char(unit >> 8);
            *out++ = char(unit & 0xFF);
        } else {
            *out++ = char(unit & 0xFF);
            *out++ = char(unit >> 8);
        }
    };
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    for (size_t at = 0; at < length;) {
        uint64_t word = 0;
        if (at + 8 <= length && (std::memcpy(&word, bytes + at, 8), (word & kHighBits) == 0)) {
            if constexpr (kind == Output::Ansi) {
                std::memcpy(out, bytes + at, 8); // ASCII is the same in every ANSI page
                out += 8;
            } else {
                // each byte spread into a 16-bit lane of its own, in the file's byte order
                for (const uint64_t half : {word & 0xFFFFFFFFu, word >> 32}) {
                    uint64_t lanes = (half | (half << 16)) & 0x0000FFFF0000FFFFu;
                    lanes = (lanes | (lanes << 8)) & 0x00FF00FF00FF00FFu;
                    if constexpr (kind == Output::Utf16Be) lanes <<= 8;
                    std::memcpy(out, &lanes, 8);
                    out += 8;
                }
            }
            at += 8;
            continue;
        }
        const unsigned lead = bytes[at];
        if (lead < 0x80) {
            put(lead);
            ++at;
            continue;
        }
        // The two-byte characters (Latin, Greek, Cyrillic ...) of a text are read here; the
        // rest, and every malformed sequence, by the coder.
        if (lead >= 0xC2 && lead < 0xE0 && at + 1 < length && utf8::isContinuation(bytes[at + 1])) {
            put(((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
            at += 2;
            continue;
        }
        const utf8::Sequence sequence =
            utf8::decode(std::string_view(reinterpret_cast<const char *>(bytes) + at, length - at));
        const utf8::Utf16Units units = utf8::toUtf16Units(sequence.value);
        for (size_t i = 0; i < units.count; ++i) put(units.units[i]);
        at += sequence.length;
    }
    return out;
}

} // namespace

FileEncoding detectFileEncoding(const unsigned char *bytes, size_t n) {
    for (const Mark &m : kMarks)
        if (n >= m.length && std::memcmp(bytes, m.bytes, m.length) == 0) return {m.name, m.length};
    const std::string_view text(reinterpret_cast<const char *>(bytes), n);
    return {n > 0 && utf8::hasSequenceShape(text) ? L"UTF-8" : L"ANSI", 0};
}

std::optional<std::string> decodeFileText(const unsigned char *bytes, size_t n, const std::wstring &encoding,
                                          size_t markLength) {
    const size_t skip = markLength < n ? markLength : n;
    bytes += skip;
    n -= skip;
    const std::string_view body(reinterpret_cast<const char *>(bytes), n);
    if (body.empty()) return std::string();
    if (encoding == L"UTF-16-LE" || encoding == L"UTF-16-BE")
        return wideToEditorText(unitsOf(bytes, n, encoding == L"UTF-16-BE"));
    if (encoding == L"ANSI") {
        const std::wstring wide = bytesToWide(CodePage::Ansi, body);
        if (wide.empty()) return std::string(body);
        return wideToEditorText(wide);
    }
    return std::string(body);
}

std::optional<std::string> decodeFileText(std::string &&file, const FileEncoding &encoding) {
    if (encoding.name != L"UTF-8" && encoding.name != L"UTF-8-BOM")
        return decodeFileText(reinterpret_cast<const unsigned char *>(file.data()), file.size(),
                              encoding.name, encoding.markLength);
    file.erase(0, std::min(encoding.markLength, file.size()));
    return std::move(file);
}

FileTextEncoder::FileTextEncoder(const std::wstring &encoding) : encoding_(encoding) {
    if (encoding == L"UTF-8" || encoding == L"UTF-8-BOM") kind_ = Kind::Utf8;
    else if (encoding == L"UTF-16-LE") kind_ = Kind::Utf16Le;
    else if (encoding == L"UTF-16-BE") kind_ = Kind::Utf16Be;
    else kind_ = Kind::Ansi; // any other name is the system's code page
    if (kind_ == Kind::Ansi) ansiBytes_ = &ansiBytesOfUnits();
}

std::string FileTextEncoder::mark() const {
    const Mark *found = markNamed(encoding_);
    return found != nullptr ? std::string(reinterpret_cast<const char *>(found->bytes), found->length) : std::string();
}

std::string_view FileTextEncoder::encode(std::string_view piece, bool last) {
    if (kind_ == Kind::Utf8) return piece;
    std::string_view text = piece;
    if (!carried_.empty()) {
        joined_.assign(carried_).append(piece);
        carried_.clear();
        text = joined_;
    }
    if (!last) {
        // A lead byte near the end whose sequence the piece cuts short: it and its continuation
        // bytes wait for the next piece.
        for (size_t back = 1; back <= utf8::kMaxSequence - 1 && back <= text.size(); ++back) {
            const auto byte = static_cast<unsigned char>(text[text.size() - back]);
            if (utf8::isContinuation(byte)) continue;
            if (utf8::leadLength(byte) > back) {
                carried_.assign(text.substr(text.size() - back));
                text.remove_suffix(back);
            }
            break;
        }
    }
    const bool table = kind_ == Kind::Ansi && !ansiBytes_->empty();
    if (kind_ == Kind::Ansi && !table) {
        // A page of more bytes a character: the platform converts the piece.
        units_ = utf16Of(text);
        out_ = units_.empty() ? std::string() : wideToBytes(CodePage::Ansi, units_);
        if (out_.empty() && !units_.empty()) converted_ = false;
        else if (!units_.empty() && bytesToWide(CodePage::Ansi, out_) != units_) heldAll_ = false;
        return out_;
    }
    // Straight into the output: a UTF-16 unit in its byte order, or the ANSI page's byte from
    // its table. A unit the page lacks becomes '?': a text that has one is not written in ANSI
    // (the save asks first).
    out_.resize(text.size() * (table ? 1 : 2)); // a unit for a byte at most
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    char *end = nullptr;
    if (table) end = encodeUnits<Output::Ansi>(bytes, text.size(), out_.data(), ansiBytes_->data(), heldAll_);
    else if (kind_ == Kind::Utf16Be) end = encodeUnits<Output::Utf16Be>(bytes, text.size(), out_.data(), nullptr, heldAll_);
    else end = encodeUnits<Output::Utf16Le>(bytes, text.size(), out_.data(), nullptr, heldAll_);
    out_.resize(size_t(end - out_.data()));
    return out_;
}

std::optional<std::string> encodeFileText(const std::string &text, const std::wstring &encoding) {
    FileTextEncoder encoder(encoding);
    std::string bytes = encoder.mark();
    // An empty text is its mark alone, so that a file of a mark alone is written back as it was
    // read; ANSI has no mark and converts nothing.
    if (text.empty() && bytes.empty() && encoding != L"UTF-8") return std::nullopt;
    bytes += encoder.encode(text, true);
    if (!encoder.converted()) return std::nullopt;
    return bytes;
}

std::optional<Utf16Fault> utf16Fault(const unsigned char *bytes, size_t n, bool bigEndian, size_t markLength) {
    const auto unitAt = [&](size_t i) -> char32_t {
        const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    const size_t units = n / 2;
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (!utf8::isSurrogate(unit)) continue;
        if (utf8::isHighSurrogate(unit) && i + 1 < units && utf8::isLowSurrogate(unitAt(i + 1))) {
            ++i;
            continue;
        }
        return Utf16Fault{false, markLength + 2 * i};
    }
    if (n % 2 != 0) return Utf16Fault{true, markLength + n - 1};
    return std::nullopt;
}

namespace {

// Whether the text, written in the encoding, gives exactly the file's bytes: written piece by
// piece and compared as it goes, so that no second copy of a long file is made.
bool writesBack(std::string_view text, const std::wstring &encoding, std::string_view file) {
    constexpr size_t kPiece = size_t(1) << 20;
    FileTextEncoder encoder(encoding);
    const std::string mark = encoder.mark();
    if (!file.starts_with(mark)) return false;
    file.remove_prefix(mark.size());
    for (size_t at = 0;;) {
        const std::string_view piece = text.substr(at, kPiece);
        at += piece.size();
        const bool last = at == text.size();
        const std::string_view written = encoder.encode(piece, last);
        if (!encoder.converted() || !file.starts_with(written)) return false;
        file.remove_prefix(written.size());
        if (last) return file.empty();
    }
}

} // namespace

OpenedFile openFileText(std::string &&file) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.data());
    OpenedFile opened{detectFileEncoding(bytes, file.size()), std::nullopt, std::nullopt, true};
    const std::wstring &name = opened.encoding.name;
    if (name == L"UTF-16-LE" || name == L"UTF-16-BE") {
        const size_t mark = opened.encoding.markLength;
        opened.notUtf16 = utf16Fault(bytes + mark, file.size() - mark, name == L"UTF-16-BE", mark);
        // A file whose UTF-16 reading would drop or replace bytes is the 8-bit text it is.
        if (opened.notUtf16) opened.encoding = {L"ANSI", 0};
    }
    if (opened.encoding.name != L"ANSI") {
        // UTF-8 is kept as its bytes, and clean UTF-16 comes back unit for unit.
        opened.text = decodeFileText(std::move(file), opened.encoding);
        return opened;
    }
    opened.text = decodeFileText(bytes, file.size(), opened.encoding.name, 0);
    // An ANSI page may lack some bytes (or read some sequences as one replacement): the
    // reading is written back and compared.
    opened.bytesKept = !opened.text || file.empty() || writesBack(*opened.text, opened.encoding.name, file);
    return opened;
}

bool encodingHoldsText(const std::string &text, const std::wstring &encoding) {
    if (encoding != L"ANSI" || text.empty()) return true;
    FileTextEncoder encoder(encoding);
    encoder.encode(text, true);
    return encoder.converted() && encoder.heldAll();
}
