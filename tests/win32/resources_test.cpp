// The compiled resources of Tolvane.exe, read back through the system: the
// Japanese texts came through windres whole, the version record is the
// one of res/version_record.cmake, icon 130 is the 16-colour 32 x 32 image.
#include <gtest/gtest.h>

#include <string>

#include "tests/win32/resource_reader.h"
#include "tests/win32/ui_driver.h"

namespace {

// The program is loaded once for the whole suite, and the tests share the reader. Each test first
// asserts that it opened, so a missing file stops the test there, with the path shown, before any
// reads.
class TolvaneResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { module = std::make_unique<ResourceReader>(ProgramPath()); }
  static void TearDownTestSuite() { module.reset(); }
  // The first command-line argument names the program to read; without one, the bare name
  // Tolvane.exe is used.
  static std::string ProgramPath() {
    const std::vector<std::string>& args = ::testing::internal::GetArgvs();
    return args.size() > 1 ? args[1] : "Tolvane.exe";
  }
  static std::unique_ptr<ResourceReader> module;
};
std::unique_ptr<ResourceReader> TolvaneResources::module;

TEST_F(TolvaneResources, StringTableKeepsItsJapaneseTexts) {
  ASSERT_TRUE(module->IsOpen()) << ProgramPath();
  EXPECT_EQ(module->String(101), Utf8(u8"Tolvane のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
  EXPECT_EQ(module->String(0xF107), Utf8(u8"ﾍﾙﾌﾟの起動に失敗しました。"));
  // No application title: the program is named after its file.
  EXPECT_EQ(module->String(0xE000), "");
}

TEST_F(TolvaneResources, VersionRecord) {
  ASSERT_TRUE(module->IsOpen());
  const VersionRecord v = module->Version();
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.fileVersion, (std::vector<unsigned>{1, 0, 0, 1}));
  EXPECT_EQ(v.productVersion, (std::vector<unsigned>{1, 0, 0, 1}));
  EXPECT_EQ(v.flagsMask, 0x3Fu);
  EXPECT_EQ(v.flags, 0u);
  EXPECT_EQ(v.os, 0x4u);
  EXPECT_EQ(v.type, 0x1u);
  EXPECT_EQ(v.subtype, 0u);
  // The low word 0x0411 and the high word 0x04B0 are the same two halves that name the string
  // block 041104b0 read below.
  EXPECT_EQ(v.translation, 0x04B00411u);
  const struct {
    const char* key;
    const char* value;
  } strings[] = {
      {"Comments", ""},         {"CompanyName", ""},           {"FileDescription", "Tolvane"},
      {"FileVersion", "1.93"},  {"InternalName", "Tolvane"},   {"LegalTrademarks", ""},
      {"OriginalFilename", "Tolvane.EXE"}, {"PrivateBuild", ""}, {"ProductName", "Tolvane"},
      {"ProductVersion", "1.93"}, {"SpecialBuild", ""},
  };
  for (const auto& row : strings) {
    SCOPED_TRACE(row.key);
    // Every listed key must exist in the block, even one whose value is empty. An empty value
    // reads back as an empty string because VersionString drops the ending zeros.
    const std::optional<std::string> value = module->VersionString("041104b0", row.key);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, row.value);
  }
  EXPECT_TRUE(module->VersionString("041104b0", "LegalCopyright").has_value());
}

TEST_F(TolvaneResources, Icon130IsOne16Colour32PixelImage) {
  ASSERT_TRUE(module->IsOpen());
  const IconGroup icon = module->Icon(130);
  ASSERT_EQ(icon.images, 1);
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  EXPECT_EQ(icon.bitCount, 4);
  // 744 is the size of a 4-bit 32 x 32 image: a 40-byte header, 16 palette entries of 4 bytes, 512
  // bytes of colour bits and 128 bytes of mask.
  EXPECT_EQ(icon.bytes, 744);
}

TEST_F(TolvaneResources, ManifestAsksForUtf8CommonControlsAndDpiAwareness) {
  ASSERT_TRUE(module->IsOpen());
  const std::string manifest = module->Manifest();
  // Each part is only searched for anywhere in the manifest text, so this checks that it is
  // present, not where it sits.
  for (const char* part : {"<activeCodePage", ">UTF-8<", "Microsoft.Windows.Common-Controls", "6.0.0.0",
                           "asInvoker", "<dpiAware", "PerMonitorV2"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

// Read back from the built program: the setting counts only under its own
// namespace, inside the application's window settings.
TEST_F(TolvaneResources, ManifestDeclaresLongPathAwareness) {
  ASSERT_TRUE(module->IsOpen());
  const std::string manifest = module->Manifest();
  // If the opening tag is missing, find gives npos, the largest value, so the first EXPECT_LT
  // below fails. Together the two comparisons require the setting to lie between the opening and
  // closing tags.
  const std::size_t settings = manifest.find("<windowsSettings>");
  const std::size_t setting = manifest.find(
      R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)");
  ASSERT_NE(setting, std::string::npos) << manifest;
  EXPECT_LT(settings, setting);
  EXPECT_LT(setting, manifest.find("</windowsSettings>"));
}

}  // namespace
