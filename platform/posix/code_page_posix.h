// Text between a code page and UTF-8, through iconv.
#pragma once

#include <string>
#include <string_view>

#include "framework/code_page.h"

namespace posix_text {

std::string CodePageToUtf8(std::string_view text, const CodePage& codePage);
std::string Utf8ToCodePage(std::string_view utf8, const CodePage& codePage);

}  // namespace posix_text
