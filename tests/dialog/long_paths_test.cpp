// Long paths through the main dialog: a source and a destination as deep as
// this test can make them on the system it runs on (4,000 bytes on POSIX,
// whose limit is PATH_MAX; 1,000 units on Windows), with real files; and
// how a box shows a path too long to read whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/convert_texts.h"
#include "framework/code_page.h"
#include "framework/file_dialog.h"
#include "framework/services.h"
#include "tests/support/main_dialog_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kSeparator(1, PathSeparator(kNativePathStyle));

// A folder in root whose path is exactly length bytes, made with every
// folder on the way.
std::string MakeDeepFolder(const fs::path& root, std::size_t length) {
  std::string path = root.string();
  const std::string level = kSeparator + "a-folder-of-thirty-characters";
  while (length > path.size() + level.size() + 1) path += level;
  path += kSeparator + std::string(length - path.size() - 1, 'x');
  fs::create_directories(fs::path(path));
  return path;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// Characters of UTF-8 text.
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The bytes of the first characters of UTF-8 text.
std::size_t LeadingBytes(const std::string& utf8, std::size_t characters) {
  std::size_t pos = 0;
  for (std::size_t seen = 0; pos < utf8.size(); ++pos) {
    if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80 && seen++ == characters) break;
  }
  return pos;
}

using LongPaths = MainDialogFixture;

TEST_F(LongPaths, ASourceAsDeepAsTheSystemTakesIsListedAndCopiedIntoAFolderJustAsDeep) {
  const std::size_t depth = kNativePathStyle == PathStyle::kPosix ? 4000 : 1000;
  TempDir tmp;
  const std::string source = MakeDeepFolder(tmp / "from", depth) + kSeparator + "report.txt";
  const std::string destination = MakeDeepFolder(tmp / "to", depth);
  WriteFile(fs::path(source), "the source's bytes");

  AddFile(source);
  dlg.OnDropFiles({CString(source)});
  EXPECT_EQ(Files(), (std::vector<CString>{CString(source), CString(source)}));
  EXPECT_TRUE(ws.messageBoxes.empty());

  ws.Select(dlg, IDC_FILE_LIST, 1);
  ws.Click(dlg, IDC_REMOVE);
  SelectPreset(".doc");
  ConvertInto(fs::path(destination));
  EXPECT_EQ(dlg.m_strDestDir, CString(destination));
  EXPECT_EQ(ReadFile(fs::path(destination + kSeparator + "report.doc")), "the source's bytes");
  EXPECT_EQ(ws.MessageBoxTexts(), std::vector<CString>{CompletionMessage("report")});
  EXPECT_TRUE(Files().empty());
}

// Characters, not bytes, count; a separator is never the second byte of a
// double-byte character; the name and the last folder stay whole.
TEST(PathForBox, KeepsTheBeginningAndTheNameOfALongPath) {
  const std::string root = kNativePathStyle == PathStyle::kPosix ? "/" : "C:\\";
  const auto join = [](const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) path += part + kSeparator;
    return path;
  };
  const auto levels = [](const std::string& name, int count) { return std::vector<std::string>(count, name); };
  // The beginning ends at a folder's end within 60 characters: the same
  // two folders after either root.
  const std::string beginning = root + join({"home", "user", "a-folder-of-18-ch01", "a-folder-of-18-ch02"});
  const std::string folders = join(levels("a-folder-of-18-chars", 30));
  const std::string longName(250, 'n');
  const std::string japanese = reinterpret_cast<const char*>(u8"表示の設定");  // 表 ends in "\" in code page 932

  const struct {
    const char* label;
    std::string path;
    std::string shown;  // UTF-8; "…" for the ellipsis
  } cases[] = {
      {"the old limit, whole", root + std::string(259 - root.size(), 'a'), root + std::string(259 - root.size(), 'a')},
      {"a folder deep", beginning + folders + "last" + kSeparator + "report.txt",
       beginning + reinterpret_cast<const char*>(u8"…") + "last" + kSeparator + "report.txt"},
      {"a folder with its separator", beginning + folders + "last" + kSeparator,
       beginning + reinterpret_cast<const char*>(u8"…") + "a-folder-of-18-chars" + kSeparator + "last" + kSeparator},
      {"a long name, never cut", beginning + folders + longName,
       beginning + reinterpret_cast<const char*>(u8"…") + longName},
      {"Japanese, by characters", root + join(levels(japanese, 50)) + "a.txt",
       root + join(levels(japanese, 9)) + reinterpret_cast<const char*>(u8"…") + japanese + kSeparator + "a.txt"},
      {"Japanese within 259 characters", root + join(levels(japanese, 40)) + "a.txt",
       root + join(levels(japanese, 40)) + "a.txt"},
  };
  for (const CodePage& codePage : {CodePage::Utf8(), CodePage::ShiftJis()}) {
    const ScopedCodePage active(codePage);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.label) + " in " + codePage.charset());
      const CString path(Utf8ToCodePage(c.path, codePage));
      const std::vector<std::string> lines = Lines(CodePageToUtf8(PathForBox(path).bytes(), codePage));
      std::string shown;
      for (const std::string& line : lines) shown += line;
      EXPECT_EQ(shown, c.shown);
      if (c.shown == c.path) {
        EXPECT_EQ(lines.size(), 1u) << "a path within the old limit is shown in one line";
        continue;
      }
      // A box breaks no line of a path by itself: the lines of a shortened
      // one are short, and end after a separator where one comes in time.
      for (const std::string& line : lines) {
        EXPECT_LE(Characters(line), 64u) << line;
        // From the 32nd character on, a separator ends the line.
        const std::size_t separator = line.find(kSeparator, LeadingBytes(line, 31));
        EXPECT_TRUE(separator == std::string::npos || separator + 1 == line.size()) << line;
      }
    }
  }
}

TEST(PathForBox, ShortensFromThe260thCharacterOn) {
  const ScopedCodePage utf8(CodePage::Utf8());
  const std::string root = kNativePathStyle == PathStyle::kPosix ? "/" : "C:\\";
  std::string path = root;
  while (path.size() + 10 < 259) path += "abcdefghi" + kSeparator;
  path += std::string(259 - path.size(), 'n');
  EXPECT_EQ(PathForBox(CString(path)), CString(path));
  // Five folders of the beginning stay, within its 60 characters.
  std::string shown;
  for (const std::string& line : Lines(PathForBox(CString(path + "n")).bytes())) shown += line;
  EXPECT_EQ(shown.find(reinterpret_cast<const char*>(u8"…")), root.size() + 50) << shown;
}

}  // namespace
