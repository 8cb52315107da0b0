// The encodings a document file is read and written in, as the tab's encoding name shows
// them: "UTF-8" (every new tab), "UTF-8-BOM", "UTF-16-LE", "UTF-16-BE" and "ANSI" (the
// system's active code page). The byte order mark is not part of the document text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileEncoding {
    std::wstring name;
    size_t markLength; // 3 for UTF-8-BOM, 2 for either UTF-16, else 0
};

// Recognises the encoding of the n bytes read: a byte order mark, else a UTF-8 validity
// scan ("UTF-8" when it passes on at least one byte, else "ANSI").
FileEncoding detectFileEncoding(const unsigned char *bytes, size_t n);
// The editor's UTF-8 text of the bytes after the mark; none when the platform conversion
// yields nothing.
std::optional<std::string> decodeFileText(const unsigned char *bytes, size_t n, const std::wstring &encoding,
                                          size_t markLength);
// The same for the file's bytes handed over whole: a UTF-8 file's bytes become the text in place,
// without a copy (a large file opens sooner).
std::optional<std::string> decodeFileText(std::string &&file, const FileEncoding &encoding);
// The bytes to write for the editor's UTF-8 text: the mark and the text's bytes (the mark alone
// for an empty text); none when a conversion yields nothing.
std::optional<std::string> encodeFileText(const std::string &text, const std::wstring &encoding);
// Where the bytes after a UTF-16 mark are no clean UTF-16: an odd last byte without a partner,
// or a surrogate without its partner; `offset` counts the bytes from the file's start.
struct Utf16Fault {
    bool oddLength;
    size_t offset;
};
// The first fault of the n bytes after the mark (whose length is `markLength`); none when every
// unit is a character or one half of a pair.
std::optional<Utf16Fault> utf16Fault(const unsigned char *bytes, size_t n, bool bigEndian, size_t markLength);

// A file's bytes as a document opens them. A save writes the text back in the encoding; what
// that would not give back byte for byte is said here, so that the user is told before a save
// can lose it.
struct OpenedFile {
    FileEncoding encoding;
    std::optional<std::string> text; // none when the platform's conversion yields nothing
    // The bytes begin with a UTF-16 mark but are no clean UTF-16 after it: they are read as the
    // 8-bit text they are ("ANSI"), every byte kept, and this says why.
    std::optional<Utf16Fault> notUtf16;
    // False when some bytes have no character in the encoding (an ANSI page that lacks them):
    // the text shows replacements, and a save would write those in their place.
    bool bytesKept = true;
};
OpenedFile openFileText(std::string &&file);

// True when the encoding can hold every character of the UTF-8 text: always for the UTF-8
// and UTF-16 names; for "ANSI" only when the code page has each character (its bytes read
// back give the same text).
bool encodingHoldsText(const std::string &text, const std::wstring &encoding);

// The editor's UTF-8 text turned into a file's bytes piece by piece, as a save reads it, so that
// no copy of a whole long text is ever made. A character that a piece's end cuts waits for the
// rest of it in the next piece. The mark and the pieces together are the bytes encodeFileText
// gives for the whole text.
class FileTextEncoder {
  public:
    explicit FileTextEncoder(const std::wstring &encoding);
    // The byte order mark written first: for "UTF-8-BOM" and the UTF-16 names.
    std::string mark() const;
    // The bytes of the next piece of text; `last` for the final piece. Valid until the next call.
    std::string_view encode(std::string_view piece, bool last);
    // False once a piece could not be converted (the platform's conversion gave nothing).
    bool converted() const { return converted_; }
    // False once a character went by that the encoding cannot hold ("ANSI" only).
    bool heldAll() const { return heldAll_; }

  private:
    enum class Kind { Utf8, Utf16Le, Utf16Be, Ansi };
    Kind kind_;
    std::wstring encoding_;
    std::string carried_; // the start of a character cut by the last piece's end
    std::string joined_, out_;
    std::wstring units_;
    // An ANSI page of one byte a character is written through its table: the byte of each
    // unit, -1 for a unit the page lacks. Empty for a page of more bytes a character.
    const std::vector<short> *ansiBytes_ = nullptr;
    bool converted_ = true, heldAll_ = true;
};
