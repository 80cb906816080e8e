// Which of the program's languages a user's interface languages ask for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui_language {

// The language part of a language tag or a locale name, in lower case:
// "ja-JP" -> "ja", "en_US.UTF-8" -> "en", "zh-Hant" -> "zh", "C" -> "c".
inline std::string PrimaryLanguage(std::string_view tag) {
  std::string primary;
  for (const char c : tag) {
    if (c == '-' || c == '_' || c == '.' || c == '@') break;
    primary += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return primary;
}

// The first of the user's languages, in the user's order, whose language
// part is one of the offered ones; the fallback when there is none. The C
// and POSIX locales ask for no language, so they end the search.
inline std::string_view Choose(const std::vector<std::string>& userLanguages,
                               const std::vector<std::string_view>& offered, std::string_view fallback) {
  for (const std::string& tag : userLanguages) {
    const std::string primary = PrimaryLanguage(tag);
    if (primary == "c" || primary == "posix") break;
    for (const std::string_view language : offered) {
      if (primary == language) return language;
    }
  }
  return fallback;
}

}  // namespace ui_language
