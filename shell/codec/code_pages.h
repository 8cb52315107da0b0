// The platform's code-page conversions, as the file encodings use them: no flags, so
// characters the code page lacks become its default character. On Windows these are
// MultiByteToWideChar / WideCharToMultiByte; elsewhere (the native test build) the ANSI code
// page is taken as Latin-1. UTF-8 is no code page here: the engine's coder (utf8.h) converts it.
#pragma once

#include <string>
#include <string_view>

enum class CodePage : unsigned {
    Ansi = 0, // the system's active code page
};

// An empty result stands for the platform's failure (a length of 0 or less).
std::wstring bytesToWide(CodePage page, std::string_view bytes);
std::string wideToBytes(CodePage page, std::wstring_view units);
// For an ANSI code page of one byte a character: the unit of each byte, and 0xFFFF for a byte
// whose character does not come back to it. False for a page of more bytes a character.
bool ansiByteTable(wchar_t (&units)[256]);
