// Counting rules of the byte string in each code page.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "framework/cstring.h"

namespace {

// Counts below zero give empty strings and counts past the length give the whole text, so Left and
// Right never fail on a count out of range; in range, Left(2) of "abcdef" is "ab" and Right(2) is
// "ef".
TEST(CString, LeftAndRightClamp) {
  const CString text("abcdef");
  const struct {
    int count;
    const char* left;
    const char* right;
  } cases[] = {{-3, "", ""}, {0, "", ""}, {2, "ab", "ef"}, {6, "abcdef", "abcdef"}, {99, "abcdef", "abcdef"}};
  for (const auto& row : cases) {
    EXPECT_EQ(text.Left(row.count), CString(row.left)) << row.count;
    EXPECT_EQ(text.Right(row.count), CString(row.right)) << row.count;
  }
}

// Each text is walked one character at a time with CharLength, so a row checks both how far each
// step goes and that the walk ends exactly at the end. In cp932 a lead byte alone at the end
// counts as one byte, and so does a lead byte followed by a byte that cannot trail it, such as "/"
// or a line feed. A truncated UTF-8 sequence is likewise counted byte by byte.
TEST(CodePage, CharacterLengths) {
  const struct {
    const char* name;
    CodePage codePage;
    std::string text;
    std::vector<std::size_t> lengths;  // of each character in turn
  } cases[] = {
      {"cp932 kanji with 0x5C trail", CodePage::ShiftJis(), "\x95\x5C" "a", {2, 1}},
      {"cp932 half-width katakana", CodePage::ShiftJis(), "\xCA\xDE", {1, 1}},
      {"cp932 lead byte at the end", CodePage::ShiftJis(), "a\x95", {1, 1}},
      {"cp932 upper lead range", CodePage::ShiftJis(), "\xE0\x40\xFC\x5C", {2, 2}},
      {"cp932 stray lead before a separator", CodePage::ShiftJis(), "\x81/.", {1, 1, 1}},
      {"cp932 lead before a control byte", CodePage::ShiftJis(), "\x95\x0A", {1, 1}},
      {"utf8 three-byte", CodePage::Utf8(), "\xE8\xA1\xA8/", {3, 1}},
      {"utf8 four-byte", CodePage::Utf8(), "\xF0\x9F\x98\x80.", {4, 1}},
      {"utf8 truncated sequence", CodePage::Utf8(), "\xE8\xA1", {1, 1}},
      {"utf8 lead then separator", CodePage::Utf8(), "\xE8/.", {1, 1, 1}},
      {"single byte", CodePage::SingleByte(), "\x95\x5C", {1, 1}},
  };
  for (const auto& row : cases) {
    std::vector<std::size_t> lengths;
    // The loop advances by the same length it records, and every expected length is at least 1,
    // which is what lets the walk end.
    for (std::size_t pos = 0; pos < row.text.size(); pos += row.codePage.CharLength(row.text, pos)) {
      lengths.push_back(row.codePage.CharLength(row.text, pos));
    }
    EXPECT_EQ(lengths, row.lengths) << row.name;
  }
}

// In Shift JIS the trail byte 0x5C of the kanji is the byte of "\", so a search must step over
// whole characters. With ShiftJis the first separator is found at 2, while a single-byte page
// reports the trail byte at 1.
TEST(CString, FindStepsOverDoubleByteCharacters) {
  // 表 (0x95 0x5C) then "\" then "x.y".
  const CString path("\x95\x5C\\x.y");
  EXPECT_EQ(path.Find('\\', 0, CodePage::ShiftJis()), 2);
  EXPECT_EQ(path.Find('\\', 0, CodePage::SingleByte()), 1);
  EXPECT_EQ(path.ReverseFind('\\', CodePage::ShiftJis()), 2);
  // The text holds only the kanji; its 0x5C trail byte is not a separator, so -1 is returned.
  EXPECT_EQ(CString("\x95\x5C").ReverseFind('\\', CodePage::ShiftJis()), -1);
  EXPECT_EQ(path.Find('.', 0, CodePage::ShiftJis()), 4);
  EXPECT_EQ(path.Find('.', 5, CodePage::ShiftJis()), -1);
  EXPECT_EQ(CString("a.b.c").ReverseFind('.', CodePage::Utf8()), 3);
}

// A u8 literal made into a CString is turned into the active code page's bytes, and each block
// sets that page for its own checks.
TEST(CString, ProgramTextsFollowTheActiveCodePage) {
  {
    ScopedCodePage cp(CodePage::ShiftJis());
    EXPECT_EQ(CString(u8"表"), CString("\x95\x5C"));
    // The three characters are two bytes each in Shift JIS, which gives 3 × 2 = 6.
    EXPECT_EQ(CString(u8"上書き").GetLength(), 6);
  }
  {
    ScopedCodePage cp(CodePage::Utf8());
    EXPECT_EQ(CString(u8"表"), CString("\xE8\xA1\xA8"));
  }
}

TEST(CodePage, ConversionRoundTripsJapanese) {
  const std::string utf8 = "\xE8\xA1\xA8\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88";  // 表テキスト
  const std::string sjis = Utf8ToCodePage(utf8, CodePage::ShiftJis());
  // Each of the five characters becomes two bytes, for ten in all.
  EXPECT_EQ(sjis, "\x95\x5C\x83\x65\x83\x4C\x83\x58\x83\x67");
  EXPECT_EQ(CodePageToUtf8(sjis, CodePage::ShiftJis()), utf8);
  // A byte with no meaning in the code page is replaced, not dropped.
  EXPECT_EQ(CodePageToUtf8("a\xFF" "b", CodePage::ShiftJis()), "a\xEF\xBF\xBD" "b");
  // A character the code page lacks becomes one "?", however many bytes it has.
  EXPECT_EQ(Utf8ToCodePage("a\xF0\x9F\x98\x80" "b", CodePage::ShiftJis()), "a?b");
  // ISO-8859-1 has no euro sign, so its three UTF-8 bytes become one "?".
  EXPECT_EQ(Utf8ToCodePage("\xE2\x82\xAC.txt", CodePage::SingleByte(28591, "ISO-8859-1")), "?.txt");
  // Malformed input at the end does not hang or run past it.
  EXPECT_EQ(Utf8ToCodePage("ab\xE8\xA1", CodePage::ShiftJis()), "ab??");
  // A lone lead byte at the end becomes one U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(CodePageToUtf8("ab\x95", CodePage::ShiftJis()), "ab\xEF\xBF\xBD");
}

// The C library's page counts characters by the current LC_CTYPE locale. The EXPECT checks do not
// return early, so the saved locale is always put back at the end. The skip happens only when
// setlocale failed, which leaves the locale unchanged.
TEST(CodePage, CLibraryFollowsTheLocale) {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  // The name is copied because the next setlocale call may overwrite the string that setlocale
  // returned.
  const std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  const CodePage cp = CodePage::CLibrary("UTF-8");
  EXPECT_EQ(cp.CharLength("\xE8\xA1\xA8", 0), 3u);
  EXPECT_EQ(cp.CharLength("\xE8/", 0), 1u);
  EXPECT_EQ(CString("\xE8\xA1\xA8/").Find('/', 0, cp), 3);
  std::setlocale(LC_CTYPE, saved.c_str());
}

// An exact conversion gives nullopt unless every byte has one meaning and the result is the same
// name. A lone lead byte, an unassigned pair, a surrogate, an overlong slash and even U+FFFD are
// all refused.
TEST(CodePage, ExactConversionsGiveTheSameNameOrNothing) {
  const struct {
    const char* name;
    CodePage codePage;
    std::string text;                 // in the code page
    std::optional<std::string> utf8;  // its exact UTF-8, if any
  } toUtf8[] = {
      {"cp932 Japanese", CodePage::ShiftJis(), "\x95\x5C.txt", "\xE8\xA1\xA8.txt"},
      {"cp932 lone lead byte", CodePage::ShiftJis(), "a\x95", std::nullopt},
      {"cp932 unassigned pair", CodePage::ShiftJis(), "\x85\x40", std::nullopt},
      // NEC's and IBM's codes for one kanji: both read as U+7E8A.
      {"cp932 second code of a kanji", CodePage::ShiftJis(), "\xED\x40", "\xE7\xBA\x8A"},
#ifdef _WIN32
      // Windows' own table gives its five unassigned bytes the control
      // characters of the same number, and takes them back exactly.
      {"cp1252 unassigned byte", CodePage::SingleByte(), "a\x81", "a\xC2\x81"},
#else
      {"cp1252 unassigned byte", CodePage::SingleByte(), "a\x81", std::nullopt},
#endif
      {"cp1252 accent", CodePage::SingleByte(), "caf\xE9", "caf\xC3\xA9"},
      {"utf8 valid", CodePage::Utf8(), "\xE8\xA1\xA8", "\xE8\xA1\xA8"},
      {"utf8 invalid", CodePage::Utf8(), "\xFFx", std::nullopt},
      {"utf8 surrogate", CodePage::Utf8(), "\xED\xA0\x80", std::nullopt},
      {"utf8 overlong slash", CodePage::Utf8(), "\xC0\xAF", std::nullopt},
      {"utf8 replacement character", CodePage::Utf8(), "\xEF\xBF\xBD", std::nullopt},
  };
  for (const auto& row : toUtf8) {
    EXPECT_EQ(CodePageToUtf8Exact(row.text, row.codePage), row.utf8) << row.name;
  }
  // The kanji read from ED 40 as U+7E8A converts back to FA 5C, so an exact round trip need not
  // return the bytes the text began with. A best-fit guess, like the yen sign, counts as no exact
  // result.
  const struct {
    const char* name;
    CodePage codePage;
    std::string utf8;
    std::optional<std::string> text;  // in the code page, if exact
  } fromUtf8[] = {
      {"cp932 Japanese", CodePage::ShiftJis(), "\xE8\xA1\xA8.txt", "\x95\x5C.txt"},
      // The converter's best fit for the yen sign is the byte of "\".
      {"cp932 yen sign", CodePage::ShiftJis(), "a\xC2\xA5" "b", std::nullopt},
      {"cp932 missing character", CodePage::ShiftJis(), "\xF0\x9F\x98\x80", std::nullopt},
      {"cp932 kanji of two codes", CodePage::ShiftJis(), "\xE7\xBA\x8A", "\xFA\x5C"},
      {"cp1252 missing character", CodePage::SingleByte(), "\xE8\xA1\xA8", std::nullopt},
      {"cp1252 question mark", CodePage::SingleByte(), "?", "?"},
      {"utf8 invalid", CodePage::Utf8(), "a\xE8", std::nullopt},
      {"utf8 valid", CodePage::Utf8(), "a\xE8\xA1\xA8", "a\xE8\xA1\xA8"},
  };
  for (const auto& row : fromUtf8) {
    EXPECT_EQ(Utf8ToCodePageExact(row.utf8, row.codePage), row.text) << row.name;
  }
}

// Well-formed means no lone continuation byte, no overlong form (C1 BF, E0 9F BF), no surrogate
// (ED BF BF), nothing above U+10FFFF (F4 90 80 80, F5 ...), and no cut-off sequence. U+10FFFF
// itself, F4 8F BF BF, is accepted.
TEST(CodePage, WellFormedUtf8) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},          {"a/b", true},           {"\xC2\xA5", true},     {"\xF4\x8F\xBF\xBF", true},
      {"\x80", false},     {"\xC1\xBF", false},     {"\xE0\x9F\xBF", false}, {"\xED\xBF\xBF", false},
      {"\xF4\x90\x80\x80", false}, {"\xF5\x80\x80\x80", false}, {"\xE8\xA1", false}, {"\xE8\xA1/", false},
  };
  // PrintToString shows a failing row's bytes escaped, so a row can be told apart from the others.
  for (const auto& row : cases) EXPECT_EQ(IsValidUtf8(row.text), row.valid) << ::testing::PrintToString(row.text);
}

}  // namespace
