// The one conversion the dialog template builder needs, UTF-8 to UTF-16,
// written portably: on Windows the system does it (api/text_api.cpp), but
// the builder is plain C++ and is fuzzed on Linux, where that file cannot be
// built. It follows what the system does with code page 65001: each maximal
// subpart of an ill-formed sequence becomes one U+FFFD, and characters above
// U+FFFF become surrogate pairs. The units are 16-bit values held in wchar_t.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/win32/api/text_api.h"

namespace {

// The second byte's range for a lead byte (the well-formed sequences of
// UTF-8), and how many bytes the sequence has; 0 for a byte that starts none.
struct Lead {
  int length;
  unsigned char low, high;
};

Lead LeadOf(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::wstring MultiByteToWideLossy(unsigned codePage, std::string_view text) {
  if (codePage != 65001) std::abort();  // the builder's texts are UTF-8 only
  std::wstring out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const Lead lead = LeadOf(b);
    if (lead.length == 0) {
      out += wchar_t{0xFFFD};
      ++i;
      continue;
    }
    std::uint32_t cp = lead.length == 1 ? b : b & (0x7F >> lead.length);
    int taken = 1;
    for (; taken < lead.length && i + taken < text.size(); ++taken) {
      const auto c = static_cast<unsigned char>(text[i + taken]);
      const bool fits = taken == 1 ? (c >= lead.low && c <= lead.high) : (c >= 0x80 && c <= 0xBF);
      if (!fits) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    i += taken;
    if (taken < lead.length) {
      out += wchar_t{0xFFFD};  // the maximal subpart read so far
    } else if (cp > 0xFFFF) {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<wchar_t>(cp);
    }
  }
  return out;
}
