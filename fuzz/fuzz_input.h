// What every fuzz target reads from the fuzzer's bytes first: the code page,
// the path style and a small choice, all from the first byte, so that the
// seeds stay readable text after it.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/code_page.h"
#include "framework/services.h"

namespace fuzz {

struct Setting {
  CodePage codePage = CodePage::Utf8();
  const char* codePageName = "";
  PathStyle style = PathStyle::kPosix;
  unsigned choice = 0;  // 0..31, for the target to pick a case with
};

// Bits 0-1: code page 932, UTF-8, 1252 (932 twice: it is the one with
// traps). Bit 2: Windows or POSIX paths. Bits 3-7: the choice.
inline Setting ReadSetting(std::uint8_t first) {
  Setting setting;
  switch (first & 3) {
    case 1:
      setting.codePage = CodePage::Utf8();
      setting.codePageName = "UTF-8";
      break;
    case 2:
      setting.codePage = CodePage::SingleByte(1252, "CP1252");
      setting.codePageName = "1252";
      break;
    default:
      setting.codePage = CodePage::ShiftJis();
      setting.codePageName = "932";
      break;
  }
  setting.style = (first & 4) ? PathStyle::kPosix : PathStyle::kWindows;
  setting.choice = first >> 3;
  return setting;
}

// Bytes shown so that a failure report can be pasted back as a test.
inline std::string Escaped(std::string_view bytes) {
  std::string out = "\"";
  bool afterEscape = false;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      // A hex digit right after an escape would be read into it.
      if (afterEscape && std::isxdigit(byte)) out += "\"\"";
      out += c;
      afterEscape = false;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
      afterEscape = true;
    }
  }
  return out + "\"";
}

// A property that does not hold: said plainly, then the fuzzer keeps the input.
[[noreturn]] inline void Fail(const Setting& setting, const std::string& what) {
  std::fprintf(stderr, "PROPERTY FAILED (code page %s, %s paths): %s\n", setting.codePageName,
               setting.style == PathStyle::kWindows ? "Windows" : "POSIX", what.c_str());
  std::abort();
}

}  // namespace fuzz
