#include "framework/texts.h"

#include <string>

#include "framework/resources.h"

namespace {

CString Converted(std::u8string_view utf8) { return CString(std::u8string(utf8).c_str()); }

}  // namespace

CString FillInPlaces(std::u8string_view text, std::initializer_list<TextPlace> places) {
  // The text is split in UTF-8, where a brace is always a character of its
  // own; in a double-byte code page it may be the second byte of another.
  CString filled;
  std::size_t literalStart = 0;
  std::size_t pos = 0;
  while ((pos = text.find(u8'{', pos)) != std::u8string_view::npos) {
    const std::size_t end = text.find(u8'}', pos + 1);
    if (end == std::u8string_view::npos) break;
    const std::u8string_view name = text.substr(pos + 1, end - pos - 1);
    const TextPlace* place = nullptr;
    for (const TextPlace& candidate : places) {
      if (candidate.name == name) place = &candidate;
    }
    if (place == nullptr) {
      ++pos;
      continue;
    }
    filled += Converted(text.substr(literalStart, pos - literalStart));
    filled += place->value;
    pos = literalStart = end + 1;
  }
  return filled + Converted(text.substr(literalStart));
}

CString LoadText(UINT id, std::initializer_list<TextPlace> places) {
  const char8_t* text = FindStringResource(id);
  return text ? FillInPlaces(text, places) : CString();
}
