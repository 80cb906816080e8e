#include "framework/texts.h"

#include <string>
#include <vector>

#include "framework/resources.h"

namespace {

CString Converted(std::u8string_view utf8) { return CString(std::u8string(utf8).c_str()); }

// Walks text, handing each run outside a named place to literal and each
// place that places names to value. The text is split in UTF-8, where a
// brace is always a character of its own; in a double-byte code page it
// may be the second byte of another.
template <class Places, class Literal, class Value>
void WalkPlaces(std::u8string_view text, const Places& places, Literal literal, Value value) {
  std::size_t literalStart = 0;
  std::size_t pos = 0;
  while ((pos = text.find(u8'{', pos)) != std::u8string_view::npos) {
    const std::size_t end = text.find(u8'}', pos + 1);
    if (end == std::u8string_view::npos) break;
    const std::u8string_view name = text.substr(pos + 1, end - pos - 1);
    const auto* place = static_cast<const typename Places::value_type*>(nullptr);
    for (const auto& candidate : places) {
      if (candidate.name == name) {
        place = &candidate;
        break;
      }
    }
    if (place == nullptr) {
      ++pos;
      continue;
    }
    literal(text.substr(literalStart, pos - literalStart));
    value(*place);
    pos = literalStart = end + 1;
  }
  literal(text.substr(literalStart));
}

// The text in the active code page, with the places' values in.
template <class Places>
CString Filled(std::u8string_view text, const Places& places) {
  CString filled;
  WalkPlaces(
      text, places, [&](std::u8string_view literal) { filled += Converted(literal); },
      [&](const TextPlace& place) { filled += place.value; });
  return filled;
}

}  // namespace

CString FillInPlaces(std::u8string_view text, std::initializer_list<TextPlace> places) { return Filled(text, places); }

std::u8string FillInPlacesUtf8(std::u8string_view text, std::initializer_list<Utf8TextPlace> places) {
  std::u8string filled;
  WalkPlaces(
      text, places, [&](std::u8string_view literal) { filled += literal; },
      [&](const Utf8TextPlace& place) { filled += place.value; });
  return filled;
}

std::optional<CString> FindText(UINT id, std::initializer_list<TextPlace> places) {
  const char8_t* text = FindStringResource(id);
  if (text == nullptr) return std::nullopt;
  return FillInPlaces(text, places);
}

CString LoadText(UINT id, std::initializer_list<TextPlace> places) { return FindText(id, places).value_or(CString()); }

CString LoadCountedText(UINT id, std::uint64_t count, std::initializer_list<TextPlace> places) {
  const char8_t* text = FindCountedStringResource(id, count);
  if (text == nullptr) return CString();
  // "count" first: the first place of a name is the one filled in.
  std::vector<TextPlace> all{{u8"count", CString(std::to_string(count))}};
  all.insert(all.end(), places.begin(), places.end());
  return Filled(text, all);
}
