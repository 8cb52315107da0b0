// fuzz-links: kavlo_codec
// The shell's codec and file encodings on any bytes. The lenient reading writes exactly the
// units it measured and the writing exactly the bytes it measured, always well-formed UTF-8.
// Any bytes open as a file without harm, and a save writes them back byte for byte unless the
// opening said it would not; any text saved in UTF-16 reads back as its strict reading, and
// saved piece by piece, cut anywhere, gives the bytes of the whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "file_encoding.h"
#include "text_codec.h"
#include "utf8/utf8.h"

namespace {

bool wellFormed(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const utf8::Sequence s = utf8::decode(bytes.substr(at));
        if (!s.wellFormed) return false;
        at += s.length;
    }
    return true;
}

void checkCodec(std::string_view bytes) {
    const size_t length = utf16DecodedLength(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    // exact blocks, so that AddressSanitizer sees any write past what was measured
    std::unique_ptr<wchar_t[]> units(new wchar_t[length + 1]);
    if (utf8Decode(bytes, units.get(), length) != length) std::abort();
    const size_t size = utf8EncodedLength(units.get(), length);
    std::unique_ptr<char[]> written(new char[size + 1]);
    utf8Encode(units.get(), length, written.get());
    const std::string_view encoded(written.get(), size);
    if (!wellFormed(encoded) || encoded != wideToUtf8(std::wstring_view(units.get(), length))) std::abort();
}

void checkFiles(const uint8_t *data, size_t size, size_t cut, size_t second) {
    // a file may give no text (a UTF-16 one of a single byte after its mark), never a crash
    const FileEncoding found = detectFileEncoding(data, size);
    if (found.markLength > size) std::abort();
    decodeFileText(data, size, found.name, found.markLength);

    const std::string text(reinterpret_cast<const char *>(data), size);
    // Opened as a document, any bytes are written back by a save as they were, or the opening
    // says that some are not kept; a UTF-16 mark without clean UTF-16 after it opens as ANSI.
    const OpenedFile opened = openFileText(std::string(text));
    if (opened.notUtf16 && opened.encoding.name != L"ANSI") std::abort();
    if (opened.text && opened.bytesKept) {
        const auto saved = encodeFileText(*opened.text, opened.encoding.name);
        if (saved ? *saved != text : !opened.text->empty()) std::abort();
    }

    const std::string strict = utf8::fromUtf16(utf8::toUtf16(text));
    for (const wchar_t *encoding : {L"UTF-8-BOM", L"UTF-16-LE", L"UTF-16-BE", L"ANSI"}) {
        const auto whole = encodeFileText(text, encoding);
        if (!whole) {
            if (!text.empty()) std::abort();
            continue;
        }
        FileTextEncoder encoder(encoding);
        std::string pieces = encoder.mark();
        pieces += encoder.encode(std::string_view(text).substr(0, cut), false);
        pieces += encoder.encode(std::string_view(text).substr(cut, second - cut), false);
        pieces += encoder.encode(std::string_view(text).substr(second), true);
        if (pieces != *whole) std::abort();
        if (!std::wstring_view(encoding).starts_with(L"UTF-16")) continue;
        const auto *file = reinterpret_cast<const unsigned char *>(whole->data());
        const FileEncoding reread = detectFileEncoding(file, whole->size());
        const auto back = decodeFileText(file, whole->size(), reread.name, reread.markLength);
        if (reread.name != encoding || !back || *back != strict) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    checkCodec(std::string_view(reinterpret_cast<const char *>(data), size));
    if (size < 2) return 0;
    // the first two bytes place the cuts of a piecewise save, the rest is the text
    const size_t textSize = size - 2;
    const size_t cut = data[0] % (textSize + 1), second = cut + data[1] % (textSize - cut + 1);
    checkFiles(data + 2, textSize, cut, second);
    return 0;
}
