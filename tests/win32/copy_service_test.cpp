// The framework's CopyFile on Windows: texts in the active code page reach
// the right files or are refused whole, and the progress hook can cancel.
// Run under the UTF-8 manifest and again under code page 932.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/services.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/copy_file_win32.h"
#include "platform/win32/wide_text.h"
#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

class CopyServiceTest : public ::testing::Test {
 protected:
  // The path in the active code page; the test cannot run without it.
  CString Bytes(const std::wstring& path) {
    const std::optional<CString> bytes = FromWide(path);
    EXPECT_TRUE(bytes.has_value()) << Narrow(path);
    return bytes.value_or(CString());
  }

  Folder dir_;
};

struct NameCase {
  const char* label;
  const wchar_t* source;
  const wchar_t* destination;
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class JapaneseNames : public CopyServiceTest, public ::testing::WithParamInterface<NameCase> {};

// 表 and ソ end in the byte 0x5C in code page 932: the copy must not take it
// for a folder separator.
TEST_P(JapaneseNames, AreCopiedUnderTheirOwnNames) {
  const std::wstring source = dir_ / GetParam().source;
  const std::wstring destination = dir_ / GetParam().destination;
  ASSERT_TRUE(WriteBytes(source, "日本語の中身"));
  const FileState before = StateOf(source);

  EXPECT_EQ(win32_copy::CopyFile(Bytes(source), Bytes(destination), true), ERROR_SUCCESS);
  EXPECT_EQ(ReadBytes(destination), "日本語の中身");
  EXPECT_EQ(StateOf(source), before);
  EXPECT_EQ(NamesWithoutTemps(dir_.path()).size(), 2u);
  EXPECT_EQ(TempNames(dir_.path()), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(
    Names, JapaneseNames,
    ::testing::Values(NameCase{"table", L"\u8868.txt", L"\u8868.doc"},
                      NameCase{"software", L"\u30BD\u30D5\u30C8.doc", L"\u30BD\u30D5\u30C8.txt"},
                      NameCase{"kana_and_kanji", L"\u30C6\u30B9\u30C8\u8CC7\u6599.csv", L"\u8CC7\u6599.\u30C6\u30AD\u30B9\u30C8"},
                      NameCase{"full_width", L"\uFF21\uFF22\uFF23.txt", L"\uFF21\uFF22\uFF23.dat"}),
    [](const auto& info) { return std::string(info.param.label); });

// A name the active code page cannot hold never reaches the copy as a
// guess: not as "?", not as a look-alike that names another file.
TEST_F(CopyServiceTest, NamesOutsideTheCodePageAreRefusedNeverGuessed) {
  const std::wstring foreign = dir_ / L"caf\u00E9\uD55C.txt";
  ASSERT_TRUE(WriteBytes(foreign, "foreign"));
  ASSERT_TRUE(WriteBytes(dir_ / L"cafe.txt", "look-alike"));
  const bool fits = SystemCodePage() == 65001;
  EXPECT_EQ(FromWide(foreign).has_value(), fits);
  if (fits) {
    EXPECT_EQ(win32_copy::CopyFile(Bytes(foreign), Bytes(dir_ / L"copy.txt"), true), ERROR_SUCCESS);
  }
  // What a lossy conversion would have made of the name.
  const std::string lossy = WideToMultiByteLossy(SystemCodePage(), foreign);
  if (lossy != Narrow(foreign)) {
    EXPECT_NE(win32_copy::CopyFile(CString(lossy), Bytes(dir_ / L"lossy.txt"), true), ERROR_SUCCESS);
    EXPECT_FALSE(Exists(dir_ / L"lossy.txt"));
  }
  EXPECT_EQ(ReadBytes(dir_ / L"cafe.txt"), "look-alike");
  EXPECT_EQ(ReadBytes(foreign), "foreign");
}

// Bytes the active code page does not define: a lone lead byte in 932, a
// broken sequence in UTF-8.
TEST_F(CopyServiceTest, PathsWithUndefinedBytesAreRefusedWhole) {
  ASSERT_TRUE(WriteBytes(dir_ / L"source", "contents"));
  const CString source = Bytes(dir_ / L"source");
  const CString folder = Bytes(dir_.path());
  for (const char* name : {"\x81", "a\xFF.txt", "\xE3\x81"}) {
    if (ToWide(std::string(name)).has_value()) continue;
    EXPECT_EQ(win32_copy::CopyFile(source, folder + CString(name), true), ERROR_INVALID_NAME) << name;
    EXPECT_EQ(win32_copy::CopyFile(folder + CString(name), folder + CString("out"), true), ERROR_INVALID_NAME) << name;
  }
  EXPECT_EQ(Names(dir_.path()), std::vector<std::wstring>{L"source"});
}

class Cancelling : public CopyProgress {
 public:
  explicit Cancelling(int answersBeforeNo) : left_(answersBeforeNo) {}
  bool OnProgress(std::uint64_t, std::uint64_t) override { return left_-- > 0; }

 private:
  int left_;
};

TEST_F(CopyServiceTest, AFalseProgressAnswerCancelsAndLeavesTheDestinationAsItWas) {
  ASSERT_TRUE(WritePattern(dir_ / L"source", std::uint64_t{3} << 20, 1));
  ASSERT_TRUE(WriteBytes(dir_ / L"old", "old"));
  for (int answers : {0, 1, 2}) {
    Cancelling progress(answers);
    EXPECT_EQ(win32_copy::CopyFile(Bytes(dir_ / L"source"), Bytes(dir_ / L"new"), true, &progress), ERROR_REQUEST_ABORTED);
    EXPECT_EQ(win32_copy::CopyFile(Bytes(dir_ / L"source"), Bytes(dir_ / L"old"), false, &progress), ERROR_REQUEST_ABORTED);
  }
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::wstring>{L"old", L"source"}));
  EXPECT_EQ(ReadBytes(dir_ / L"old"), "old");
}

}  // namespace
