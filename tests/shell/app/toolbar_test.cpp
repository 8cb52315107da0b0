// The toolbar's symbols as the screen shows them: a symbol the fonts hold is drawn, not the box
// of a missing glyph. Each button's ink is compared with the box its font draws for a character
// that no font holds. Under wine the symbols outside the basic plane (the emoji of New, Open,
// Save, Save As, Copy, Paste and Print) are drawn as two boxes whatever the fonts: they are not
// checked here.
#include <algorithm>
#include <cstdlib>

#include "commands.h"
#include "shell_test_support.h"

namespace {

// A picture's ink: the pixels that differ from the background by more than a sixth of the way
// to the text's colour (thin strokes are drawn light), as rows of '#' and '.', cut to the ink's
// bounding box (so that where the text sits does not count).
using Ink = std::vector<std::string>;

Ink inkOf(const std::vector<COLORREF> &pixels, int width, int height, COLORREF background, COLORREF text) {
    auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(int(GetRValue(a)) - int(GetRValue(b))) + std::abs(int(GetGValue(a)) - int(GetGValue(b))) +
               std::abs(int(GetBValue(a)) - int(GetBValue(b)));
    };
    const int faint = distance(background, text) / 6;
    Ink rows(size_t(height), std::string(size_t(width), '.'));
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (distance(pixels[size_t(y * width + x)], background) <= faint) continue;
            rows[size_t(y)][size_t(x)] = '#';
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    Ink ink;
    for (int y = top; y <= bottom; ++y) ink.push_back(rows[size_t(y)].substr(size_t(left), size_t(right - left + 1)));
    return ink;
}

// The pixels of a rectangle of a device context, through a bitmap of its own.
std::vector<COLORREF> pixelsOf(HDC source, const RECT &r) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, r.left, r.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// The ink of a text drawn in the font, as a button draws its label.
Ink inkOfText(HFONT font, const std::wstring &text, int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, font);
    const COLORREF background = GetSysColor(COLOR_BTNFACE), ink = GetSysColor(COLOR_BTNTEXT);
    RECT all{0, 0, width, height};
    SetBkColor(memory, background);
    ExtTextOutW(memory, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    SetTextColor(memory, ink);
    SetBkMode(memory, TRANSPARENT);
    DrawTextW(memory, text.c_str(), int(text.size()), &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return inkOf(pixels, width, height, background, ink);
}

std::string shown(const Ink &ink) {
    std::string text = "\n";
    for (const std::string &row : ink) text += row + "\n";
    return text;
}

TEST_F(ShellTest, ToolbarSymbolsDrawAsSymbolsNotBoxes) {
    HWND toolbar = shell->toolbar;
    ASSERT_NE(toolbar, nullptr);
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    auto font = reinterpret_cast<HFONT>(SendMessageW(toolbar, WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const Ink box = inkOfText(font, L"\u0378", 48, 48); // assigned to nothing: the missing glyph
    ASSERT_FALSE(box.empty());

    const struct {
        int command;
        const char *label;
    } buttons[] = {
        {CmdToolClose, "\u274C"},  {CmdToolUndo, "\u21A9"},    {CmdToolRedo, "\u21AA"},
        {CmdToolCut, "\u2702"},    {CmdToolRunCode, "\u25B6"}, {CmdToolLatex, "TeX"},
        {CmdToolTerminal, ">_"},   {CmdToolContact, "\u2709"}, {CmdToolAbout, "\u2753"},
    };
    HDC dc = GetDC(toolbar);
    for (const auto &button : buttons) {
        RECT r{};
        ASSERT_TRUE(SendMessageW(toolbar, TB_GETRECT, WPARAM(button.command), reinterpret_cast<LPARAM>(&r)));
        InflateRect(&r, -2, -2); // inside the frame a hot or pressed button draws
        const Ink ink = inkOf(pixelsOf(dc, r), r.right - r.left, r.bottom - r.top, GetSysColor(COLOR_BTNFACE),
                              GetSysColor(COLOR_BTNTEXT));
        EXPECT_FALSE(ink.empty()) << button.label << " draws nothing";
        EXPECT_NE(ink, box) << button.label << " draws as a box:" << shown(ink);
    }
    ReleaseDC(toolbar, dc);
}

} // namespace
