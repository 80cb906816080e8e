/*
 * Implements CString's UTF-8 constructor, clamped substrings, character-aware searches and
 * resource loading. All searches go through Search, which walks the bytes one character at a time
 * by the given code page and matches only single-byte characters. Find, ReverseFind and the OneOf
 * forms differ only in the set, the start and whether the last match wins.
 */
#include "framework/cstring.h"

#include <algorithm>

#include "framework/texts.h"

CString::CString(const char8_t* utf8) {
  if (utf8 == nullptr) return;
  const std::string_view text(reinterpret_cast<const char*>(utf8));
  // No conversion when the active code page is UTF-8. Otherwise the text is converted for the code
  // page active at the moment the string is made.
  bytes_ = ActiveCodePage().kind() == CodePage::Kind::kUtf8 ? std::string(text)
                                                           : Utf8ToCodePage(text, ActiveCodePage());
}

CString CString::Left(int count) const {
  const int n = std::clamp(count, 0, GetLength());
  return CString(bytes_.substr(0, static_cast<std::size_t>(n)));
}

CString CString::Right(int count) const {
  const int n = std::clamp(count, 0, GetLength());
  // For example, for "abcdef" with count 2, substr(4) gives "ef". Count 9 clamps to 6 and gives
  // the whole text.
  return CString(bytes_.substr(bytes_.size() - static_cast<std::size_t>(n)));
}

CString CString::Mid(int first) const {
  const int from = std::clamp(first, 0, GetLength());
  return CString(bytes_.substr(static_cast<std::size_t>(from)));
}

int CString::Search(std::string_view chars, int start, bool last, const CodePage& codePage) const {
  const std::string_view text(bytes_);
  int found = -1;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = codePage.CharLength(text, pos);
    // start only filters matches, not the walk. Characters before start are still stepped over
    // whole, so later positions stay on character boundaries.
    if (length == 1 && static_cast<int>(pos) >= start && chars.find(text[pos]) != std::string_view::npos) {
      found = static_cast<int>(pos);
      if (!last) break;
    }
    pos += length;
  }
  return found;
}

int CString::Find(char ch, int start, const CodePage& codePage) const {
  return Search(std::string_view(&ch, 1), start, false, codePage);
}

int CString::ReverseFind(char ch, const CodePage& codePage) const {
  return Search(std::string_view(&ch, 1), 0, true, codePage);
}

int CString::FindOneOf(std::string_view chars, const CodePage& codePage) const {
  return Search(chars, 0, false, codePage);
}

int CString::ReverseFindOneOf(std::string_view chars, const CodePage& codePage) const {
  return Search(chars, 0, true, codePage);
}

bool CString::LoadString(UINT id) {
  const std::optional<CString> text = FindText(id);
  *this = text.value_or(CString());
  return text.has_value();
}
