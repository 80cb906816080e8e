// Which of the program's languages a user's interface languages ask for.
// Both are language tags ("ja", "zh-Hant", "pt-BR"); the user's may also be
// locale names ("zh_TW.UTF-8").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui_language {

// A tag's parts, in their usual case: "zh", "Hant", "TW". Variants and
// extensions are left out; they choose no language here.
struct Tag {
  std::string language;
  std::string script;
  std::string region;
};

namespace detail {

inline bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool AllOf(std::string_view part, bool (*test)(char)) {
  for (const char c : part) {
    if (!test(c)) return false;
  }
  return true;
}

// Two scripts agree unless both are known and differ.
inline bool ScriptsAgree(const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; }

}  // namespace detail

// "zh_TW.UTF-8" -> {zh, "", TW}; "zh-hant-tw" -> {zh, Hant, TW}; "C" -> {c}.
inline Tag Parse(std::string_view text) {
  using namespace detail;
  // A locale name's code set and modifier are no part of its language.
  if (const std::size_t end = text.find_first_of(".@"); end != std::string_view::npos) text = text.substr(0, end);
  Tag tag;
  std::size_t start = 0;
  for (int index = 0; start <= text.size(); ++index) {
    std::size_t end = text.find_first_of("-_", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (index == 0) {
      for (const char c : part) tag.language += Lower(c);
    } else if (part.size() == 4 && AllOf(part, IsAlpha) && tag.script.empty() && tag.region.empty()) {
      tag.script += Upper(part[0]);
      for (const char c : part.substr(1)) tag.script += Lower(c);
    } else if ((part.size() == 2 && AllOf(part, IsAlpha)) || (part.size() == 3 && AllOf(part, IsDigit))) {
      if (tag.region.empty()) {
        for (const char c : part) tag.region += Upper(c);
      }
      break;
    } else {
      break;  // a variant or an extension: what follows chooses nothing here
    }
  }
  return tag;
}

// The script a tag is written in where the tag leaves it to its region:
// Chinese of Taiwan, Hong Kong and Macao in Traditional characters, all
// other Chinese in Simplified ones. Empty where one script goes without
// saying.
inline std::string LikelyScript(const Tag& tag) {
  if (!tag.script.empty() || tag.language != "zh") return tag.script;
  return (tag.region == "TW" || tag.region == "HK" || tag.region == "MO") ? "Hant" : "Hans";
}

// How well an offered language serves a user's tag: 2 for the same tag,
// 1 for the same language in the same script where the offered one names
// no region, 0 for none. "pt-BR" serves "pt-BR" only; "zh-Hant" serves
// "zh-TW" and "zh-Hant-HK"; "de" serves "de-AT".
inline int Match(const Tag& offered, const Tag& user) {
  if (offered.language != user.language) return 0;
  if (!detail::ScriptsAgree(LikelyScript(offered), LikelyScript(user))) return 0;
  if (offered.region == user.region) return 2;
  return offered.region.empty() ? 1 : 0;
}

// The user's languages in the user's order: for each, the offered language
// of the same tag, else one of the same language and script; the first
// found wins, the fallback when there is none. The C and POSIX locales ask
// for no language, so they end the search.
inline std::string_view Choose(const std::vector<std::string>& userLanguages,
                               const std::vector<std::string_view>& offered, std::string_view fallback) {
  std::vector<Tag> offeredTags;
  for (const std::string_view language : offered) offeredTags.push_back(Parse(language));
  for (const std::string& text : userLanguages) {
    const Tag user = Parse(text);
    if (user.language == "c" || user.language == "posix") break;
    for (const int wanted : {2, 1}) {
      for (std::size_t i = 0; i < offered.size(); ++i) {
        if (Match(offeredTags[i], user) == wanted) return offered[i];
      }
    }
  }
  return fallback;
}

}  // namespace ui_language
