// Every text of the program's own sources is UTF-8, as the console and the editor read it: a
// message written with escapes in a legacy code page (the GBK bytes of Chinese characters, say)
// would reach the terminal as garbage. The sources are read as C++ text; each narrow string
// literal, adjacent ones joined, is decoded with its escapes and must be well-formed UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "utf8/utf8.h"

namespace {

bool wellFormed(const std::string &bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const utf8::Sequence sequence = utf8::decode(std::string_view(bytes).substr(at));
        if (!sequence.wellFormed) return false;
        at += sequence.length;
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A literal as the compiler makes it: its bytes, or none when an escape names no byte.
struct Literal {
    std::string bytes;
    bool narrow; // no L, u or U prefix: the escapes are bytes
    size_t line;
};

// The narrow string literals of a C++ text, each run of adjacent ones (only blanks and comments
// between them) joined into one.
class LiteralReader {
  public:
    explicit LiteralReader(const std::string &text) : text_(text) {}

    std::vector<Literal> read() {
        std::vector<Literal> literals;
        bool adjacent = false; // nothing but blanks and comments since the last literal
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') ++line_;
            if (c == '/' && (peek(1) == '/' || peek(1) == '*')) {
                skipComment();
                continue;
            }
            if (c == '"') {
                add(literals, adjacent, readQuoted('"'), true);
                adjacent = true;
                continue;
            } else if (c == '\'') {
                readQuoted('\'');
                adjacent = false;
                continue;
            } else if (c >= '0' && c <= '9') {
                // a number, with its digit separators
                while (at_ < text_.size() && (isIdentifierChar(text_[at_]) || text_[at_] == '.' || text_[at_] == '\''))
                    ++at_;
                adjacent = false;
                continue;
            } else if (isIdentifierChar(c)) {
                const size_t start = at_;
                while (at_ < text_.size() && isIdentifierChar(text_[at_])) ++at_;
                const std::string word = text_.substr(start, at_ - start);
                adjacent = readPrefixed(literals, word, adjacent);
                continue;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                adjacent = false;
            }
            ++at_;
        }
        return literals;
    }

  private:
    char peek(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    // A comment at its "/": a line comment up to its line end, which stays to be read.
    void skipComment() {
        const bool line = peek(1) == '/';
        const size_t found = text_.find(line ? "\n" : "*/", at_ + 2);
        const size_t stop = found == std::string::npos ? text_.size() : line ? found : found + 2;
        for (size_t i = at_; i < stop; ++i)
            if (text_[i] == '\n') ++line_;
        at_ = stop;
    }

    void add(std::vector<Literal> &literals, bool adjacent, std::string bytes, bool narrow) {
        if (adjacent && !literals.empty() && literals.back().narrow == narrow) {
            literals.back().bytes += bytes;
            return;
        }
        literals.push_back({std::move(bytes), narrow, line_});
    }

    // A word before a quote may be the literal's prefix.
    bool readPrefixed(std::vector<Literal> &literals, const std::string &word, bool adjacent) {
        const char next = peek(0);
        const bool raw = !word.empty() && word.back() == 'R';
        const std::string encoding = raw ? word.substr(0, word.size() - 1) : word;
        const bool prefix = encoding.empty() || encoding == "u8" || encoding == "L" || encoding == "u" || encoding == "U";
        if (!prefix || (next != '"' && next != '\'') || (raw && next != '"')) return false;
        const bool narrow = encoding.empty() || encoding == "u8";
        if (next == '\'') {
            readQuoted('\'');
            return false;
        }
        add(literals, adjacent, raw ? readRaw() : readQuoted('"'), narrow);
        return true;
    }

    // R"delimiter( ... )delimiter", at its quote.
    std::string readRaw() {
        const size_t open = text_.find('(', at_);
        const std::string close = ")" + text_.substr(at_ + 1, open - at_ - 1) + "\"";
        const size_t end = text_.find(close, open);
        std::string bytes = text_.substr(open + 1, end - open - 1);
        for (char c : bytes)
            if (c == '\n') ++line_;
        at_ = end + close.size();
        return bytes;
    }

    // A quoted literal at its opening quote, its escapes decoded.
    std::string readQuoted(char quote) {
        std::string bytes;
        ++at_;
        while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
            if (text_[at_] != '\\') {
                bytes += text_[at_++];
                continue;
            }
            ++at_;
            readEscape(bytes);
        }
        ++at_;
        return bytes;
    }

    void readEscape(std::string &bytes) {
        const char c = text_[at_++];
        static const std::string simple = "ntrabfv0\\'\"?";
        static const std::string meaning = "\n\t\r\a\b\f\v\0\\'\"?";
        if (c == 'x') {
            unsigned value = 0;
            while (at_ < text_.size() && hexValue(text_[at_]) >= 0) value = value * 16 + unsigned(hexValue(text_[at_++]));
            bytes += static_cast<char>(value);
        } else if (c >= '0' && c <= '7') {
            unsigned value = unsigned(c - '0');
            for (int i = 0; i < 2 && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '7'; ++i)
                value = value * 8 + unsigned(text_[at_++] - '0');
            bytes += static_cast<char>(value);
        } else if (c == 'u' || c == 'U') {
            const int digits = c == 'u' ? 4 : 8;
            char32_t value = 0;
            for (int i = 0; i < digits && at_ < text_.size(); ++i) value = value * 16 + char32_t(hexValue(text_[at_++]));
            utf8::append(bytes, value);
        } else if (const size_t known = simple.find(c); known != std::string::npos) {
            bytes += meaning[known];
        } else {
            bytes += c;
        }
    }

    const std::string &text_;
    size_t at_ = 0;
    size_t line_ = 1;
};

std::string fileText(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The reader itself, on a small text: what it decodes and joins, and what it leaves alone.
TEST(SourceTexts, TheReaderDecodesEscapesAndJoinsAdjacentLiterals) {
    const std::string text = "// \"\\xB2\" in a comment\n"
                             "const char *a = \"List index \\xB2\\xBB\";\n"
                             "const char *b = \"\\xE4\\xB8\" /* split */ \"\\x8D\" \"\\u4E0D\";\n"
                             "char c = '\"'; int n = 1'000; auto w = L\"\\xB2\"; auto r = R\"x(\\xB2)x\";\n"
                             "const char *d = \"\\101\\n\" u8\"\xE4\xB8\x8D\";\n";
    const std::vector<Literal> literals = LiteralReader(text).read();
    ASSERT_EQ(literals.size(), 5u);
    EXPECT_EQ(literals[0].bytes, "List index \xB2\xBB");
    EXPECT_FALSE(wellFormed(literals[0].bytes));
    EXPECT_EQ(literals[0].line, 2u);
    EXPECT_EQ(literals[1].bytes, "\xE4\xB8\x8D\xE4\xB8\x8D") << "a character split between adjacent literals";
    EXPECT_TRUE(wellFormed(literals[1].bytes));
    EXPECT_FALSE(literals[2].narrow) << "a wide literal's escapes are no bytes";
    EXPECT_EQ(literals[3].bytes, "\\xB2") << "a raw literal holds its characters as they stand";
    EXPECT_EQ(literals[4].bytes, "A\n\xE4\xB8\x8D");
    EXPECT_EQ(literals[4].line, 5u);
}

// The layers' sources: the files are UTF-8, and so is every narrow literal in them.
TEST(SourceTexts, EveryTextOfTheSourcesIsUtf8) {
    size_t files = 0;
    for (const char *folder : {"kscript", "src", "calculator", "shell"}) {
        const std::filesystem::path root = std::filesystem::path(KAVLO_SOURCE_DIR) / folder;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            ++files;
            const std::string text = fileText(entry.path());
            EXPECT_TRUE(wellFormed(text)) << entry.path();
            for (const Literal &literal : LiteralReader(text).read())
                EXPECT_TRUE(!literal.narrow || wellFormed(literal.bytes))
                    << entry.path().string() << ":" << literal.line << " holds a text that is not UTF-8";
        }
    }
    EXPECT_GT(files, 0u) << "the sources were not found under " << KAVLO_SOURCE_DIR;
}

} // namespace
