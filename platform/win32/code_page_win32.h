// The code page the program's text is in on Windows.
#pragma once

#include <string>
#include <string_view>

#include "framework/code_page.h"

// The system's active code page as the framework describes it: UTF-8 under
// the program's manifest, Shift-JIS (932) on a Japanese system that ignores
// the manifest, and so on.
CodePage CodePageFromSystem(unsigned id);

namespace win32_text {

// Text between a code page and UTF-8, through the system's conversions.
std::string CodePageToUtf8(std::string_view text, const CodePage& codePage);
std::string Utf8ToCodePage(std::string_view utf8, const CodePage& codePage);

}  // namespace win32_text
