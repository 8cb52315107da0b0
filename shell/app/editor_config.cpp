// One routine sets up every editor window (document editors and the console): fonts from
// the properties file, code page, tabs, the line-number margin, the C/C++ lexer with its
// keywords and colours, wrapping and the change notifications.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "editor_messages.h"
#include "text_codec.h"
#include "tovrel.h"

namespace {

// Opened relative to the current folder each time an editor is configured, so a moved current
// folder changes which file is read.
constexpr char kPropertiesFile[] = "editor.properties";
constexpr int kLexerNameBuffer = 256;
constexpr int kFontNameBuffer = 256;
constexpr int kMarginStartWidth = 40;
// Margin width is 12 pixels per digit plus 8, at least 30: 100 lines have 3 digits, 12 × 3 + 8 =
// 44; 9 lines give 20, raised to 30.
constexpr int kMarginPixelsPerDigit = 12, kMarginPadding = 8, kMarginMinimum = 30;
constexpr int kFixedStyleSize = 12;
constexpr char kFixedStyleFace[] = "Consolas";
constexpr char kDefaultLexer[] = "cpp";
// Spellings compared with each name Lexilla reports; the first match is passed to CreateLexer,
// otherwise kDefaultLexer.
constexpr const char *kLexerNames[] = {"cpp", "C++", "c++", "CPP"};
constexpr char kKeywords[] =
    "auto break case char const continue default do double else enum extern float for goto if int long register "
    "return short signed sizeof static struct switch typedef union unsigned void volatile while";

// DocComment gets the comment font but no colour in kColours; Keyword is also made bold.
enum Style { Comment = 1, DocComment = 3, Keyword = 5, String = 6, Character = 7, Preprocessor = 9 };

struct StyleColour {
    int style;
    COLORREF colour;
};
constexpr StyleColour kColours[] = {
    {Comment, 0x008000}, {Keyword, 0xFF0000}, {String, 0x1515A3}, {Character, 0x808000}, {Preprocessor, 0x008080},
};

// Counts by repeated division; anything below 10, zero included, has 1 digit.
int decimalDigits(int64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

void setStyleFont(const GUI::ScintillaPrimitive &view, int style, const std::string &face, int size) {
    view.Send(SCI_STYLESETFONT, WPARAM(style), reinterpret_cast<LPARAM>(face.c_str()));
    view.Send(SCI_STYLESETSIZE, WPARAM(style), size);
}

} // namespace

// The module is never freed, so the three pointers stay valid; when any of them is null SetupLexer
// falls back to SCI_SETLEXER.
void Tovrel::PreloadLexilla() {
    HMODULE module = LoadLibraryW(L"lexilla.dll");
    if (module == nullptr) {
        OutputDebugStringW(L"Failed to load lexilla.dll\n");
        return;
    }
    createLexer = reinterpret_cast<CreateLexerFn>(reinterpret_cast<void *>(GetProcAddress(module, "CreateLexer")));
    getLexerCount = reinterpret_cast<GetLexerCountFn>(reinterpret_cast<void *>(GetProcAddress(module, "GetLexerCount")));
    getLexerName = reinterpret_cast<GetLexerNameFn>(reinterpret_cast<void *>(GetProcAddress(module, "GetLexerName")));
    if (createLexer == nullptr || getLexerCount == nullptr || getLexerName == nullptr)
        OutputDebugStringW(L"Failed to get all Lexilla functions\n");
}

// Read again for every editor: entries are added or replaced, never removed.
void Tovrel::LoadProperties() {
    std::ifstream file(kPropertiesFile, std::ios::binary);
    if (file) readFontProperties(file, fontProperties);
}

// The given face and size are used only when the key was never read from the file.
FontSpec Tovrel::GetFontProperty(const std::wstring &key, const std::wstring &face, int size) {
    const auto found = fontProperties.find(key);
    return found != fontProperties.end() ? found->second : FontSpec{face, size};
}

void Tovrel::ConfigureEditor(HWND window) {
    const GUI::ScintillaPrimitive view = GUI::Scintilla(window);
    LoadProperties();
    const FontSpec mono = GetFontProperty(L"font.monospace", L"Consolas", 12);
    const FontSpec comment = GetFontProperty(L"font.comment", L"Georgia", 12);
    // the faces are the file's bytes widened one by one: never a surrogate
    const std::string monoFace = wideToUtf8(mono.face), commentFace = wideToUtf8(comment.face);

    // STYLE_DEFAULT is set before SCI_STYLECLEARALL copies it into every style; each font set
    // after that overrides the copy, so the order can't be swapped.
    setStyleFont(view, STYLE_DEFAULT, monoFace, mono.size);
    view.Send(SCI_STYLECLEARALL);
    setStyleFont(view, STYLE_LINENUMBER, monoFace, mono.size);
    char face[kFontNameBuffer] = {};
    view.Send(SCI_STYLEGETFONT, STYLE_LINENUMBER, reinterpret_cast<LPARAM>(face));
    // The read-back face is only logged; the last byte is zeroed so the string is terminated
    // whatever was written.
    face[kFontNameBuffer - 1] = '\0';
    OutputDebugStringW((L"Line number font set to: " + utf8ToWide(face) + L"\n").c_str());

    setStyleFont(view, Comment, commentFace, comment.size);
    setStyleFont(view, DocComment, commentFace, comment.size);
    // These four styles keep a fixed face and size whatever the properties file says.
    for (int style : {String, Keyword, Character, Preprocessor}) setStyleFont(view, style, kFixedStyleFace, kFixedStyleSize);
    view.Send(SCI_STYLESETBOLD, Keyword, 1);

    view.Send(SCI_SETFONTQUALITY, 3); // LCD optimised
    view.Send(SCI_SETTECHNOLOGY, 0);
    view.Send(SCI_SETPHASESDRAW, 0);
    view.Send(SCI_SETLAYOUTCACHE, 2);
    view.Send(SCI_SETBUFFEREDDRAW, 0);
    view.Send(SCI_SETCODEPAGE, SC_CP_UTF8);
    view.Send(SCI_SETINDENT, 4);
    view.Send(SCI_SETTABWIDTH, 4);
    view.Send(SCI_SETUSETABS, 0);

    if (showLineNumbers) {
        view.Send(SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
        // The start width is replaced at once by the width for the current line count.
        view.Send(SCI_SETMARGINWIDTHN, 0, kMarginStartWidth);
        UpdateLineNumberMargin(window);
    } else {
        // With numbers off the margin is zero-wide, and UpdateLineNumberMargin returns at once, so
        // it stays so.
        view.Send(SCI_SETMARGINTYPEN, 0, SC_MARGIN_SYMBOL);
        view.Send(SCI_SETMARGINWIDTHN, 0, 0);
    }
    SetupLexer(window);
    view.Send(SCI_SETWRAPMODE, wrapLines ? SC_WRAP_WORD : SC_WRAP_NONE);
    // Only insertions and deletions raise SCN_MODIFIED, which is all OnConsoleNotify checks for.
    view.Send(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
}

void Tovrel::SetupLexer(HWND window) {
    const GUI::ScintillaPrimitive view = GUI::Scintilla(window);
    if (createLexer != nullptr && getLexerCount != nullptr && getLexerName != nullptr) {
        char name[kLexerNameBuffer] = {};
        bool found = false;
        const int count = getLexerCount();
        // The loop stops at the first matching name, which name then still holds; without a match
        // the last name read is ignored.
        for (int index = 0; index < count && !found; ++index) {
            std::fill(std::begin(name), std::end(name), '\0');
            // The buffer is cleared for each index and one byte is kept back, so the last byte
            // stays zero.
            getLexerName(unsigned(index), name, kLexerNameBuffer - 1);
            for (const char *wanted : kLexerNames) found = found || std::string(name) == wanted;
        }
        EditorLexer *lexer = createLexer(found ? name : kDefaultLexer);
        // A null lexer sets neither lexer nor keywords; the colours below are set anyway.
        if (lexer != nullptr) {
            view.Send(SCI_SETILEXER, 0, reinterpret_cast<LPARAM>(lexer));
            view.Send(SCI_SETKEYWORDS, 0, reinterpret_cast<LPARAM>(kKeywords));
        }
    } else {
        view.Send(SCI_SETLEXER, SCLEX_CPP);
        view.Send(SCI_SETKEYWORDS, 0, reinterpret_cast<LPARAM>(kKeywords));
    }
    for (const StyleColour &c : kColours) view.Send(SCI_STYLESETFORE, WPARAM(c.style), LPARAM(c.colour));
}

// The width follows the digits of this editor's own line count, so the numbers are never cut
// (a count shared by all editors, or recomputed only after a tenth of growth, left 100 lines
// in a margin made for 99); it is sent only when it changes, as this runs after every
// insertion and deletion.
void Tovrel::UpdateLineNumberMargin(HWND window) {
    if (window == nullptr || !showLineNumbers) return;
    const GUI::ScintillaPrimitive view = GUI::Scintilla(window);
    const int64_t lines = std::max<int64_t>(view.Send(SCI_GETLINECOUNT), 1);
    const int width = std::max(kMarginPixelsPerDigit * decimalDigits(lines) + kMarginPadding, kMarginMinimum);
    if (view.Send(SCI_GETMARGINWIDTHN, 0) != width) view.Send(SCI_SETMARGINWIDTHN, 0, width);
}

// Points to pixels: size × dots per inch / 72, negative so the height is the character height
// rather than the cell; 12 points at 96 DPI gives -16.
HFONT Tovrel::CreatePointFont(const FontSpec &spec) {
    HWND main = mainWindow.GetHandle();
    HDC dc = GetDC(main);
    const int height = -MulDiv(spec.size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(main, dc);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, FIXED_PITCH | FF_MODERN, spec.face.c_str());
}
