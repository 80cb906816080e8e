// Code page conversion through the system's own tables.
#include "platform/win32/code_page_win32.h"

#include <clocale>
#include <optional>
#include <string>

#include "platform/win32/api/text_api.h"

CodePage CodePageFromSystem(unsigned id) {
  if (id == 65001) return CodePage::Utf8();
  if (id == 932) return CodePage::ShiftJis();
  const std::string charset = "CP" + std::to_string(id);
  if (!IsMultiByteCodePage(id)) return CodePage::SingleByte(id, charset);
  // Other double-byte code pages (Chinese, Korean): the C library knows
  // their lead bytes once its locale follows the system's code page.
  std::setlocale(LC_CTYPE, ("." + std::to_string(id)).c_str());
  return CodePage::CLibrary(charset);
}

namespace {

// A single byte the system maps into the private use area (0xA0 and
// 0xFD-0xFF in code page 932) stands for no character at all.
bool IsPlaceholder(std::string_view character, const std::wstring& wide) {
  return character.size() == 1 && wide.size() == 1 && wide[0] >= 0xE000 && wide[0] <= 0xF8FF;
}

// Converts character by character, as the source code page divides the
// text, so that a character with no counterpart becomes exactly one
// replacement and never takes a neighbour with it.
std::string Convert(std::string_view text, const CodePage& from, unsigned to, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = from.CharLength(text, pos);
    const std::string_view character = text.substr(pos, length);
    pos += length;
    const std::optional<std::wstring> wide = MultiByteToWide(from.id(), character);
    std::optional<std::string> converted;
    if (wide && !IsPlaceholder(character, *wide)) converted = WideToMultiByte(to, *wide);
    out.append(converted ? *converted : std::string(replacement));
  }
  return out;
}

}  // namespace

namespace win32_text {

std::string CodePageToUtf8(std::string_view text, const CodePage& codePage) {
  if (codePage.kind() == CodePage::Kind::kUtf8) return std::string(text);
  return Convert(text, codePage, 65001, "\xEF\xBF\xBD");
}

std::string Utf8ToCodePage(std::string_view utf8, const CodePage& codePage) {
  if (codePage.kind() == CodePage::Kind::kUtf8) return std::string(utf8);
  return Convert(utf8, CodePage::Utf8(), codePage.id(), "?");
}

}  // namespace win32_text
