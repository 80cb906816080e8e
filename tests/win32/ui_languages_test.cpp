// The user's interface languages as Windows lists them, read through the
// seam under the system's call (GetUserPreferredUILanguages): every tag of
// the list in the user's order, and the language the program then speaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/api/system_api.h"
#include "res/language.h"

namespace {

// The system's call as it answers for a user with these languages: the
// length the list needs when asked without a buffer, and no list into a
// buffer too short for it.
PreferredLanguagesCall UserWith(const std::vector<std::wstring>& languages) {
  std::wstring list;
  for (const std::wstring& tag : languages) list += tag + L'\0';
  list += L'\0';
  return [list, n = languages.size()](unsigned long* count, wchar_t* buffer, unsigned long* length) {
    *count = static_cast<unsigned long>(n);
    const auto needed = static_cast<unsigned long>(list.size());
    if (buffer == nullptr || *length < needed) {
      *length = needed;
      return buffer == nullptr;
    }
    std::copy(list.begin(), list.end(), buffer);
    *length = needed;
    return true;
  };
}

TEST(UserInterfaceLanguages, EveryTagOfTheUsersListInItsOrder) {
  const struct {
    std::vector<std::wstring> list;
    std::vector<std::string> tags;
    const char* speaks;
  } rows[] = {
      {{L"ja-JP"}, {"ja-JP"}, "ja"},
      {{L"en-US"}, {"en-US"}, "en"},
      // Languages the program cannot have: tags for private use.
      {{L"qaa-QM", L"ja-JP"}, {"qaa-QM", "ja-JP"}, "ja"},
      {{L"qab", L"qaa-QM", L"ja"}, {"qab", "qaa-QM", "ja"}, "ja"},
      {{L"de-DE", L"ja"}, {"de-DE", "ja"}, "de"},
      {{L"en-GB", L"ja-JP"}, {"en-GB", "ja-JP"}, "en"},
      {{L"zh-Hant-TW", L"ko-KR"}, {"zh-Hant-TW", "ko-KR"}, "zh-Hant"},
      {{L"zh-TW"}, {"zh-TW"}, "zh-Hant"},
      {{L"pt-PT", L"ko-KR"}, {"pt-PT", "ko-KR"}, "ko"},
      // A tag is ASCII; anything else in it cannot name a language.
      {{L"x-\u00E9", L"ja-JP"}, {"x-?", "ja-JP"}, "ja"},
  };
  for (const auto& row : rows) {
    const std::vector<std::string> tags = UserInterfaceLanguages(UserWith(row.list));
    const std::string first = row.tags.front();
    EXPECT_EQ(tags, row.tags) << first << " first";
    EXPECT_EQ(std::string(LanguageForUser(tags).tag), std::string(row.speaks)) << first << " first";
  }
}

// Without a list, the system's single choice stands.
TEST(UserInterfaceLanguages, WithoutAListTheSystemsOwnChoice) {
  const PreferredLanguagesCall noList = [](unsigned long* count, wchar_t*, unsigned long* length) {
    *count = 0;
    *length = 0;
    return false;
  };
  for (const PreferredLanguagesCall& call : {noList, UserWith({})}) {
    const std::vector<std::string> tags = UserInterfaceLanguages(call);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_FALSE(tags[0].empty());
  }
}

}  // namespace
