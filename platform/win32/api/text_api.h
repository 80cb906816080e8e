// Conversions between a code page and UTF-16 through the system. Plain C++
// types only: see the header rule in CMakeLists.txt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's active (ANSI) code page: 65001 under the program's UTF-8
// manifest, the system's own (932 on a Japanese system) where that is ignored.
unsigned SystemCodePage();
// Whether characters of the code page can take more than one byte.
bool IsMultiByteCodePage(unsigned codePage);

// Nothing when text holds a byte sequence the code page does not define.
std::optional<std::wstring> MultiByteToWide(unsigned codePage, std::string_view text);
// Nothing when text holds a character the code page lacks (or a lone
// surrogate): no character is ever replaced by "?" or a look-alike.
std::optional<std::string> WideToMultiByte(unsigned codePage, std::wstring_view text);

// Lossy conversions for display and for texts known to fit: invalid input
// becomes U+FFFD going to UTF-16 and the code page's default character
// coming back.
std::wstring MultiByteToWideLossy(unsigned codePage, std::string_view text);
std::string WideToMultiByteLossy(unsigned codePage, std::wstring_view text);
