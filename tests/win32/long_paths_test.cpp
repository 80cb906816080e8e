// Paths past MAX_PATH on Windows: the two forms of a path, and the
// framework's services (listing, copying, replacing) with sources and
// destinations 300 and 1,000 UTF-16 units deep, in folders with Japanese
// names. Run under the UTF-8 manifest and again under code page 932.
//
// Wine takes plain paths of any length where Windows wants the "\\?\"
// form, so what these runs show is that every length works end to end;
// that the long form is the one handed over is LongPathForm's table.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/file_dialog.h"
#include "framework/services.h"
#include "platform/win32/api/system_api.h"
#include "platform/win32/wide_text.h"
#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

TEST(PathForms, ALongPathTakesTheExtendedFormAndComesBackPlain) {
  const std::wstring deep = L"C:\\" + std::wstring(300, L'a') + L"\\b.txt";
  const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'a');
  const struct {
    const char* label;
    std::wstring path;
    std::size_t room;
    std::wstring longForm;
  } cases[] = {
      {"short, as it is", L"C:\\a\\b.txt", 0, L"C:\\a\\b.txt"},
      {"short, with room for a name", L"C:\\a\\", 300, L"\\\\?\\C:\\a\\"},
      {"long", deep, 0, L"\\\\?\\" + deep},
      {"long, separators of both kinds", L"C:/" + std::wstring(300, L'a') + L"/b.txt", 0, L"\\\\?\\" + deep},
      {"long, with a step back", L"C:\\x\\..\\" + std::wstring(300, L'a') + L"\\b.txt", 0, L"\\\\?\\" + deep},
      {"long, on a share", share, 0, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'a')},
      {"long, already extended", L"\\\\?\\" + deep, 0, L"\\\\?\\" + deep},
      {"a device", L"\\\\.\\NUL", 300, L"\\\\.\\NUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(LongPathForm(c.path, c.room), c.longForm);
    if (c.longForm != c.path && c.longForm.rfind(L"\\\\?\\", 0) == 0) {
      EXPECT_EQ(PlainPathForm(c.longForm), FullPathOf(c.path));
    }
  }
}

TEST(PathForms, OnlyAPlainFormThatNamesTheSameFileIsGiven) {
  const struct {
    const char* label;
    std::wstring path;
    std::wstring plain;
  } cases[] = {
      {"a drive path", L"\\\\?\\C:\\a\\b.txt", L"C:\\a\\b.txt"},
      {"a share", L"\\\\?\\UNC\\server\\share\\b.txt", L"\\\\server\\share\\b.txt"},
      {"plain already", L"C:\\a\\b.txt", L"C:\\a\\b.txt"},
      // The plain reading would drop the dot, and name another file.
      {"a trailing dot", L"\\\\?\\C:\\a\\b.", L"\\\\?\\C:\\a\\b."},
      {"a step back", L"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},
      {"a device's name", L"\\\\?\\C:\\a\\NUL", L"\\\\?\\C:\\a\\NUL"},
      {"a volume by its id", L"\\\\?\\Volume{12345678-0000-0000-0000-000000000000}\\a",
       L"\\\\?\\Volume{12345678-0000-0000-0000-000000000000}\\a"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainPathForm(c.path), c.plain) << c.label;
}

class LongPaths : public ::testing::TestWithParam<std::size_t> {
 protected:
  // The path in the active code page; the test cannot run without it.
  static CString Bytes(const std::wstring& path) {
    const std::optional<CString> bytes = FromWide(path);
    EXPECT_TRUE(bytes.has_value()) << Narrow(path);
    return bytes.value_or(CString());
  }

  Folder dir_;
};

// A source and a destination folder each GetParam() units deep (the file
// names add to that), in two branches of one folder: the file is listed,
// copied under a new name, and replaced again, byte for byte.
TEST_P(LongPaths, AFileIsListedCopiedAndReplaced) {
  Folder sources;
  const std::wstring sourceFolder = MakeDeepFolder(sources, GetParam());
  const std::wstring destinationFolder = MakeDeepFolder(dir_, GetParam());
  ASSERT_FALSE(sourceFolder.empty());
  ASSERT_FALSE(destinationFolder.empty());
  const std::wstring source = sourceFolder + L"\\\u5831\u544a\u66F8.txt";  // 報告書
  const std::wstring destination = destinationFolder + L"\\\u5831\u544a\u66F8.doc";
  ASSERT_TRUE(WritePattern(source, 300000, 1));

  EXPECT_TRUE(AfxGetSystem().IsRegularFile(Bytes(source)));
  EXPECT_FALSE(AfxGetSystem().IsRegularFile(Bytes(sourceFolder)));
  EXPECT_TRUE(IsListableFile(Bytes(source)));
  EXPECT_EQ(AfxGetSystem().PathBufferUnits(Bytes(source)), static_cast<int>(source.size()));

  EXPECT_EQ(AfxGetSystem().CopyFile(Bytes(source), Bytes(destination), true, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(Checksum(destination), Checksum(source));
  EXPECT_EQ(AfxGetSystem().CopyFile(Bytes(source), Bytes(destination), true, nullptr), ERROR_FILE_EXISTS);

  ASSERT_TRUE(WritePattern(source, 200000, 2));
  EXPECT_EQ(AfxGetSystem().CopyFile(Bytes(source), Bytes(destination), false, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(Checksum(destination), Checksum(source));
  EXPECT_EQ(NamesWithoutTemps(destinationFolder + L"\\"), std::vector<std::wstring>{L"\u5831\u544a\u66F8.doc"});
  EXPECT_EQ(TempNames(destinationFolder + L"\\"), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(Depths, LongPaths, ::testing::Values(300u, 1000u),
                         [](const auto& info) { return std::to_string(info.param) + "_units"; });

}  // namespace
