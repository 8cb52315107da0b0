/*
 * Builds the status bar's messages. Each StatusMessage holds forms from fullest to shortest, and
 * fittingForm picks the first one that fits the bar's width. userMovesOn tells which window
 * messages count as the user going on.
 */
#include "status_texts.h"

#include <algorithm>

namespace {

// The window system's numbers of the messages and keys looked at.
constexpr unsigned kKeyDown = 0x0100, kSysKeyDown = 0x0104;
// Message numbers that count as a button press wherever they arrive. The modifier numbers below
// are key codes that do not count.
constexpr unsigned kButtonDowns[] = {0x0201, 0x0204, 0x0207, 0x020B, 0x00A1, 0x00A4, 0x00A7};
constexpr unsigned kModifierKeys[] = {0x10, 0x11, 0x12, 0x14, 0x5B, 0x5C, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

} // namespace

// Indexed by the enum's value, so the entries must follow PreviewNews's order. The array is built
// once, and the second entry has four forms where the others have three.
const StatusMessage &previewMessage(PreviewNews news) {
    static const StatusMessage messages[] = {
        {
            L"LaTeX preview: opening the preview in a web browser\u2026",
            L"LaTeX preview: opening the preview\u2026",
            L"TeX: opening\u2026",
        },
        {
            L"LaTeX preview: no web browser is installed (Chrome, Edge, Firefox, \u2026); the system was asked to open the page",
            L"LaTeX preview: no web browser is installed; the system was asked to open the page",
            L"LaTeX preview: no web browser is installed",
            L"TeX: no web browser",
        },
        {
            L"LaTeX preview: the browser did not open the page",
            L"TeX: the browser did not open the page",
            L"TeX: no page",
        },
        {
            L"LaTeX preview: the page is open in the web browser",
            L"LaTeX preview: the page is open",
            L"TeX: page open",
        },
    };
    return messages[size_t(news)];
}

// offset appears only in the surrogate text, and an odd length takes the other wording.
StatusMessage notUtf16Message(const std::wstring &name, bool oddLength, size_t offset) {
    const std::wstring fault =
        oddLength ? L"its length is odd" : L"a UTF-16 surrogate at byte " + std::to_wstring(offset) + L" has no partner";
    return {
        name + L" begins with a UTF-16 mark, but " + fault + L": opened as ANSI text, every byte kept",
        name + L": " + fault + L"; opened as ANSI, every byte kept",
        name + L": not UTF-16, opened as ANSI",
        L"Not UTF-16: opened as ANSI",
    };
}

StatusMessage bytesNotKeptMessage(const std::wstring &name, const std::wstring &encoding) {
    return {
        name + L": some bytes have no character in " + encoding +
            L" and show as replacements; a save over the file asks first",
        name + L": some bytes have no character in " + encoding + L"; a save over it asks first",
        L"Some bytes have no character in " + encoding,
    };
}

StatusMessage readOnlyTabMessage(const std::wstring &name) {
    const std::wstring named = L"\"" + name + L"\" is read-only";
    return {
        named + L": its text cannot be changed (File > Save As makes it a document you can edit)",
        named + L" (Save As makes it editable)",
        named,
        L"Read-only tab",
    };
}

// measure is called on each form until one fits. When none fits, the last and shortest form is
// returned even though it is too wide, and an empty message gives an empty string.
std::wstring fittingForm(const StatusMessage &message, int width, const std::function<int(const std::wstring &)> &measure) {
    for (const std::wstring &form : message)
        if (measure(form) <= width) return form;
    return message.empty() ? std::wstring() : message.back();
}

// A key press counts unless the key is a modifier, so holding a modifier alone leaves the message
// shown. Any other message counts only when it is one of the button presses.
bool userMovesOn(unsigned message, unsigned key) {
    if (message == kKeyDown || message == kSysKeyDown)
        return std::find(std::begin(kModifierKeys), std::end(kModifierKeys), key) == std::end(kModifierKeys);
    return std::find(std::begin(kButtonDowns), std::end(kButtonDowns), message) != std::end(kButtonDowns);
}
