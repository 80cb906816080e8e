// The naming rules, with both folder separators and three code pages.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "convert/target_names.h"
#include "tests/support/windows_name_cases.h"

namespace {

// Code page 932 text for the tests: 表 is 0x95 0x5C, テキスト 0x83 0x65 ...
const std::string kHyou932 = "\x95\x5C";
// Each character here is a byte pair, so this string is four characters but eight bytes, and a
// byte-wise reader would see twice as many characters.
const std::string kTekisuto932 = "\x83\x65\x83\x4C\x83\x58\x83\x67";

// One code page that the parameterised TargetNames tests run under, with the same two pieces of
// text spelled in it. Each case table splices them into paths and extensions and expects the same
// result in every code page.
struct CodePageCase {
  const char* name;
  CodePage codePage;
  std::string hyou;      // 表 in that code page
  std::string tekisuto;  // テキスト in that code page
};

// Lets gtest show a failing parameter by its short name rather than by dumping the raw bytes of
// its strings.
void PrintTo(const CodePageCase& c, std::ostream* out) { *out << c.name; }

// The three parameters of the TargetNames suite. In the cp1252 row neither string holds a
// backslash, slash or dot byte, so the rows that splice them in still expect the same bases and
// extensions as in the other code pages.
std::vector<CodePageCase> CodePages() {
  return {
      {"cp932", CodePage::ShiftJis(), kHyou932, kTekisuto932},
      {"utf8", CodePage::Utf8(), "\xE8\xA1\xA8", "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"},
      // A single-byte code page has no such characters; its bytes stand alone.
      {"cp1252", CodePage::SingleByte(), "\xE9", "t\xE9xt"},
  };
}

// A fixture with no state of its own; every TEST_P below runs once for each entry of CodePages.
class TargetNames : public ::testing::TestWithParam<CodePageCase> {};

// A typed extension comes back starting with a dot. Text that already starts with one is kept as
// it is; anything else gets one dot in front, blanks and the empty string included. Case, inner
// dots and a trailing dot are left untouched. For example, " .txt" begins with a blank, so it
// becomes ". .txt" with nothing trimmed.
TEST_P(TargetNames, NormalizeExtension) {
  const CodePageCase& c = GetParam();
  const struct {
    std::string typed;
    std::string normalized;
  } cases[] = {
      {"txt", ".txt"},        {".txt", ".txt"},   {"TXT", ".TXT"},   {"tar.gz", ".tar.gz"},
      {"txt.", ".txt."},      {"..txt", "..txt"}, {" .txt", ". .txt"}, {c.tekisuto, "." + c.tekisuto},
      {"", "."},              {" ", ". "},
  };
  // The rows share one test, so the typed text goes into the failure message to say which row
  // broke.
  for (const auto& row : cases) {
    EXPECT_EQ(target_names::NormalizeExtension(CString(row.typed), c.codePage), CString(row.normalized)) << "typed: " << row.typed;
  }
}

// GetBaseName takes the last path component and keeps what comes before its first dot. A component
// with no dot, or one that starts with a dot, gives an empty base. Traced: in
// C:\data/x.y/report.doc the last backslash follows C:, so the component is data/x.y/report.doc,
// and cutting it at its first dot leaves data/x.
TEST_P(TargetNames, BaseNameWindowsSeparator) {
  const CodePageCase& c = GetParam();
  const struct {
    std::string path;
    std::string base;
  } cases[] = {
      {"C:\\data\\report.doc", "report"},
      {"C:\\data\\report.final.doc", "report"},
      {"C:\\data\\archive.tar.gz", "archive"},
      {"C:\\data\\README", ""},
      {"C:\\data\\.profile", ""},
      {"C:\\old.data\\notes", ""},
      {"C:\\docs\\" + c.hyou + ".txt", c.hyou},
      {"report.doc", "report"},
      {"C:\\data\\", ""},
      // Only "\" separates folders here.
      {"C:\\data/x.y/report.doc", "data/x"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(target_names::GetBaseName(CString(row.path), PathStyle::kWindows, c.codePage), CString(row.base)) << row.path;
  }
}

// Mirrors the Windows table row for row with / in place of \, so any difference between the two
// styles can only come from which byte counts as a separator.
TEST_P(TargetNames, BaseNamePosixSeparator) {
  const CodePageCase& c = GetParam();
  const struct {
    std::string path;
    std::string base;
  } cases[] = {
      {"/data/report.doc", "report"},
      {"/data/report.final.doc", "report"},
      {"/data/archive.tar.gz", "archive"},
      {"/data/README", ""},
      {"/data/.profile", ""},
      {"/old.data/notes", ""},
      {"/docs/" + c.hyou + ".txt", c.hyou},
      {"report.doc", "report"},
      {"/data/", ""},
      // "\" is an ordinary file-name byte on POSIX.
      {"/data/a\\b.txt", "a\\b"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(target_names::GetBaseName(CString(row.path), PathStyle::kPosix, c.codePage), CString(row.base)) << row.path;
  }
}

// Names each instance after its code page, which gives test names such as
// CodePages/TargetNames.NormalizeExtension/cp932.
INSTANTIATE_TEST_SUITE_P(CodePages, TargetNames, ::testing::ValuesIn(CodePages()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same path is read under cp932 and under a single-byte code page. Under the single-byte page,
// the 0x5C ends the folder part and the last component becomes .txt. A component that starts with
// a dot gives an empty base.
TEST(TargetNamesCp932, TrailByte5CIsNotASeparator) {
  // A byte-wise search would cut at the 0x5C of 表 and leave "".
  const CString path("C:\\docs\\" + kHyou932 + ".txt");
  EXPECT_EQ(target_names::GetBaseName(path, PathStyle::kWindows, CodePage::ShiftJis()), CString(kHyou932));
  EXPECT_EQ(target_names::GetBaseName(path, PathStyle::kWindows, CodePage::SingleByte()), CString(""));
  // 表 as the last character of a folder name.
  const CString folder("C:\\" + kHyou932 + "\\a.txt");
  // Here the trail byte 0x5C comes right before the real separator. The walk must take 0x95 0x5C
  // as one character and still see the next backslash, which leaves a.txt and the base a.
  EXPECT_EQ(target_names::GetBaseName(folder, PathStyle::kWindows, CodePage::ShiftJis()), CString("a"));
}

// MakeDestinationPath joins the folder, one separator, the base and the extension as given,
// without looking at how the folder ends. A root folder therefore yields two separators in a row,
// and an empty base leaves only the extension as the file name.
TEST(TargetNames, DestinationPath) {
  const struct {
    PathStyle style;
    const char* folder;
    const char* base;
    const char* extension;
    const char* path;
  } cases[] = {
      {PathStyle::kWindows, "D:\\out", "report", ".txt", "D:\\out\\report.txt"},
      {PathStyle::kWindows, "D:\\", "report", ".txt", "D:\\\\report.txt"},
      {PathStyle::kWindows, "D:\\out", "", ".txt", "D:\\out\\.txt"},
      {PathStyle::kPosix, "/out", "report", ".txt", "/out/report.txt"},
      {PathStyle::kPosix, "/", "report", ".txt", "//report.txt"},
      {PathStyle::kPosix, "/out", "", ".txt", "/out/.txt"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(target_names::MakeDestinationPath(row.folder, row.base, row.extension, row.style), CString(row.path)) << row.path;
  }
}

// In these rows a name is refused when it holds a separator of its style, or when it is exactly .
// or ... Three dots are plain, and so is a backslash under POSIX. A / is refused under both
// styles. The code page decides which bytes are separators.
TEST(TargetNames, PlainFileNames) {
  const struct {
    PathStyle style;
    std::string name;
    bool plain;
  } cases[] = {
      {PathStyle::kPosix, "a.txt", true},
      {PathStyle::kPosix, ".txt", true},
      {PathStyle::kPosix, "a.b\\c", true},
      {PathStyle::kPosix, "a./../../x", false},
      {PathStyle::kPosix, "a/b", false},
      {PathStyle::kPosix, ".", false},
      {PathStyle::kPosix, "..", false},
      {PathStyle::kPosix, "...", true},
      {PathStyle::kWindows, ".\\..\\x", false},
      {PathStyle::kWindows, "a/b", false},
      {PathStyle::kWindows, "a.txt", true},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(target_names::IsPlainFileName(CString(row.name), row.style, CodePage::Utf8()), row.plain) << row.name;
  }
  // A stray lead byte does not hide the separator after it.
  EXPECT_FALSE(target_names::IsPlainFileName(CString("a\x81/x"), PathStyle::kPosix, CodePage::ShiftJis()));
  // The stray lead byte stands for itself, so the / after d\x81 still closes that folder and the
  // base comes from a.txt.
  EXPECT_EQ(target_names::GetBaseName(CString("/src/d\x81/a.txt"), PathStyle::kPosix, CodePage::ShiftJis()), CString("a"));
  // In code page 932 the trail byte 0x5C of 表 is not a separator.
  EXPECT_TRUE(target_names::IsPlainFileName(CString("a." + kHyou932), PathStyle::kWindows, CodePage::ShiftJis()));
  // Read byte by byte, the same name holds a 0x5C, which counts as a backslash, so the name is not
  // plain.
  EXPECT_FALSE(target_names::IsPlainFileName(CString("a." + kHyou932), PathStyle::kWindows, CodePage::SingleByte()));
}

// IsWritableFileName goes further than plainness. Under Windows these rows also refuse device
// names with any extension, including a device name followed by blanks before the dot as in Con
// .tar.gz. They refuse colons, wildcard and control bytes, and names ending in a dot or a blank.
// Longer words such as com10 and console are allowed, and so is .nul, where nothing precedes the
// dot. Under POSIX these rows refuse the empty name, .., a slash and a NUL byte.
TEST(TargetNames, NamesTheCopyMayWrite) {
  const struct {
    PathStyle style;
    CodePage codePage;
    std::string name;
    bool writable;
  } cases[] = {
      {PathStyle::kPosix, CodePage::Utf8(), "report.txt", true},
      {PathStyle::kPosix, CodePage::Utf8(), ".txt", true},
      // Only Windows gives these bytes a meaning.
      {PathStyle::kPosix, CodePage::Utf8(), "a:b.txt", true},
      {PathStyle::kPosix, CodePage::Utf8(), "nul.txt", true},
      {PathStyle::kPosix, CodePage::Utf8(), "a.txt.", true},
      {PathStyle::kPosix, CodePage::Utf8(), "..", false},
      {PathStyle::kPosix, CodePage::Utf8(), "a/b", false},
      {PathStyle::kPosix, CodePage::Utf8(), std::string("a\0b", 3), false},
      {PathStyle::kPosix, CodePage::Utf8(), "", false},
      {PathStyle::kWindows, CodePage::Utf8(), "report.txt", true},
      {PathStyle::kWindows, CodePage::Utf8(), ".txt", true},
      {PathStyle::kWindows, CodePage::Utf8(), "report.txt:hidden", false},
      {PathStyle::kWindows, CodePage::Utf8(), "a.txt.", false},
      {PathStyle::kWindows, CodePage::Utf8(), "a.txt ", false},
      {PathStyle::kWindows, CodePage::Utf8(), "...", false},
      {PathStyle::kWindows, CodePage::Utf8(), "a.t*t", false},
      {PathStyle::kWindows, CodePage::Utf8(), "a.t\x01t", false},
      {PathStyle::kWindows, CodePage::Utf8(), "a\\b", false},
      {PathStyle::kWindows, CodePage::Utf8(), "nul.txt", false},
      {PathStyle::kWindows, CodePage::Utf8(), "Con .tar.gz", false},
      {PathStyle::kWindows, CodePage::Utf8(), "com1.txt", false},
      {PathStyle::kWindows, CodePage::Utf8(), "LPT9.doc", false},
      {PathStyle::kWindows, CodePage::Utf8(), "conout$.txt", false},
      {PathStyle::kWindows, CodePage::Utf8(), "COM\xC2\xB9.txt", false},
      {PathStyle::kWindows, CodePage::SingleByte(), "com\xB2.txt", false},
      {PathStyle::kWindows, CodePage::Utf8(), "com10.txt", true},
      {PathStyle::kWindows, CodePage::Utf8(), "console.txt", true},
      {PathStyle::kWindows, CodePage::Utf8(), "nul", false},
      {PathStyle::kWindows, CodePage::Utf8(), ".nul", true},
      // 0x5C and 0x7C as the second byte of 表 and ポ are no "\" or "|".
      {PathStyle::kWindows, CodePage::ShiftJis(), kHyou932 + ".txt", true},
      {PathStyle::kWindows, CodePage::ShiftJis(), "\x83\x7C.txt", true},
      {PathStyle::kWindows, CodePage::SingleByte(), kHyou932 + ".txt", false},
  };
  for (const auto& row : cases) {
    // Several names appear under both styles, so the message says which style failed.
    EXPECT_EQ(target_names::IsWritableFileName(CString(row.name), row.style, row.codePage), row.writable)
        << row.name << (row.style == PathStyle::kWindows ? " (Windows)" : " (POSIX)");
  }
}

// Every entry of the Windows name rules, as the naming of a copy applies them.
TEST(TargetNames, EveryWindowsNameRule) {
  // Each row of the shared table gives a name and whether the copy may write it. Every row is read
  // with UTF-8 as the code page.
  for (const auto& row : windows_name_cases::kCases) {
    EXPECT_EQ(target_names::IsWritableFileName(CString(row.name), PathStyle::kWindows, CodePage::Utf8()), row.writable) << row.name;
  }
}

// DestinationPathFor joins the parts the way MakeDestinationPath does, but returns nothing when
// the base plus extension is not a writable name. It also returns nothing when, in its code page,
// the folder's last byte would swallow the added separator. Under UTF-8 the same kind of trailing
// byte stays apart from the separator, so that folder is accepted and joined as usual.
TEST(TargetNames, DestinationOfOneFile) {
  const struct {
    PathStyle style;
    CodePage codePage;
    std::string folder;
    std::string base;
    std::string extension;
    std::optional<std::string> destination;
  } cases[] = {
      {PathStyle::kPosix, CodePage::Utf8(), "/out", "report", ".txt", "/out/report.txt"},
      {PathStyle::kPosix, CodePage::Utf8(), "/", "", ".txt", "//.txt"},
      {PathStyle::kPosix, CodePage::Utf8(), "/out", "", "./../x", std::nullopt},
      {PathStyle::kPosix, CodePage::Utf8(), "/out", "", ".", std::nullopt},
      {PathStyle::kWindows, CodePage::ShiftJis(), "D:\\", "report", ".txt", "D:\\\\report.txt"},
      {PathStyle::kWindows, CodePage::ShiftJis(), "D:\\" + kHyou932, "a", ".txt", "D:\\" + kHyou932 + "\\a.txt"},
      {PathStyle::kWindows, CodePage::ShiftJis(), "D:\\out", "nul", ".txt", std::nullopt},
      // The folder's stray lead byte and the separator would read as one
      // character, and the copy would land beside the folder, in D:\.
      {PathStyle::kWindows, CodePage::ShiftJis(), "D:\\out\x95", "a", ".txt", std::nullopt},
      {PathStyle::kWindows, CodePage::Utf8(), "D:\\out\xE8", "a", ".txt", "D:\\out\xE8\\a.txt"},
  };
  for (const auto& row : cases) {
    const std::optional<CString> destination =
        target_names::DestinationPathFor(CString(row.folder), CString(row.base), CString(row.extension), row.style, row.codePage);
    // Presence is compared first, so the dereference below only runs where both sides hold a path.
    ASSERT_EQ(destination.has_value(), row.destination.has_value()) << row.folder << " " << row.base << row.extension;
    if (destination) {
      EXPECT_EQ(*destination, CString(*row.destination));
    }
  }
}

}  // namespace
