// The conversion run with real files: names, boxes and their texts, the
// overwrite question, and what happens to the list and the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/convert_texts.h"
#include "framework/services.h"
#include "tests/support/main_dialog_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Read-only for everyone: on Windows the file's read-only attribute.
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// Each test gets a fresh TempDir holding a src and an out folder; every file Source writes is
// recorded in sources_ with its contents, so TearDown can tell that no conversion changed a
// source.
class ConversionRun : public MainDialogFixture {
 protected:
  void SetUp() override {
    MainDialogFixture::SetUp();
    fs::create_directory(src());
    fs::create_directory(out());
  }
  // The sources are compared before the base fixture's TearDown, while tmp and its files still
  // exist.
  void TearDown() override {
    // Whatever a test did, no source was changed.
    for (const auto& [path, contents] : sources_) EXPECT_EQ(ReadFile(path), contents) << path;
    MainDialogFixture::TearDown();
  }

  fs::path src() const { return tmp / "src"; }
  fs::path out() const { return tmp / "out"; }

  // The file system's name for a name in the active code page: the bytes
  // themselves on POSIX; on Windows, whose names are UTF-16, the characters.
  static fs::path FileSystemName(const std::string& name) {
    // On Windows the code-page bytes become UTF-8, and the path is built from a u8string so
    // std::filesystem reads them as UTF-8 rather than in the narrow code page.
    if constexpr (kNativePathStyle == PathStyle::kWindows) {
      const std::string utf8 = CodePageToUtf8(name, ActiveCodePage());
      return fs::path(std::u8string(utf8.begin(), utf8.end()));
    }
    return fs::path(name);
  }

  // A source file with contents of its own, added to the list.
  fs::path Source(const std::string& name) {
    // A name that was already written is only listed again, keeping its first contents. Rows that
    // list the same name after a run has emptied the list depend on this.
    const fs::path path = src() / FileSystemName(name);
    if (!fs::exists(path)) {
      // The padding is 1000 bytes whose value is the name's length ("a.txt" gives 1000 bytes of
      // 5), so sources whose names differ in length also differ in contents.
      const std::string contents = "contents of " + name + std::string(1000, static_cast<char>(name.size()));
      WriteFile(path, contents);
      sources_[path] = contents;
    }
    // The dialog is given the name's own code-page bytes joined to the folder by the native
    // separator, not the converted file-system path.
    AddFile(src().string() + PathSeparator(kNativePathStyle) + name);
    return path;
  }

  // Every file below the temporary folder.
  std::set<fs::path> Tree() const {
    std::set<fs::path> files;
    // Folders are listed too, so a folder made outside out() shows up as a new entry.
    for (const auto& entry : fs::recursive_directory_iterator(tmp.path())) files.insert(entry.path());
    return files;
  }

  // at() throws when there are fewer boxes than expected, so the test fails instead of reading
  // past the end.
  const ScriptedWindowSystem::MessageBoxCall& Box(std::size_t i) const { return ws.messageBoxes.at(i); }

  TempDir tmp;
  std::map<fs::path, std::string> sources_;
};

// The typed "doc" is stored with a leading dot in m_strNewExt, while m_strExtInput and the edit
// box keep exactly what was typed.
TEST_F(ConversionRun, TypedExtensionWinsOverThePreset) {
  const fs::path a = Source("a.txt");
  SelectPreset(".gif");
  ws.Type(dlg, IDC_EXT_EDIT, "doc");
  ConvertInto(out());

  EXPECT_EQ(ReadFile(out() / "a.doc"), ReadFile(a));
  EXPECT_FALSE(fs::exists(out() / "a.gif"));
  ASSERT_EQ(ws.messageBoxes.size(), 1u);
  EXPECT_EQ(Box(0).text, CString(u8"ファイルaの変換が完了しました。"));
  EXPECT_EQ(Box(0).caption, CString("Tolvane"));
  EXPECT_EQ(Box(0).type, MB_OK);
  EXPECT_EQ(Box(0).owner, &dlg);
  EXPECT_FALSE(Box(0).ownerEnabled);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(dlg.m_strNewExt, CString(".doc"));
  EXPECT_EQ(dlg.m_strExtInput, CString("doc"));
  EXPECT_EQ(ws.Control(dlg, IDC_EXT_EDIT).text, CString("doc"));
  EXPECT_EQ(dlg.m_strDestDir, CString(out().string()));
}

// The preset replaces everything from the first dot, "photo.final.png" becoming "photo.jpg", and
// since nothing was typed m_strNewExt stays empty.
TEST_F(ConversionRun, PresetExtensionsAreTakenAsTheyAre) {
  Source("photo.final.png");
  SelectPreset(".jpg");
  ConvertInto(out());
  EXPECT_TRUE(fs::exists(out() / "photo.jpg"));
  EXPECT_EQ(ws.MessageBoxTexts(), std::vector<CString>{CompletionMessage("photo")});
  EXPECT_TRUE(dlg.m_strNewExt.IsEmpty());
}

// "README" and ".profile" both have an empty base, so both map to ".txt". The first copy completes
// with an empty name in its message, and the second meets that copy and asks.
TEST_F(ConversionRun, NamesWithoutABaseMeetOnTheBareExtension) {
  const fs::path readme = Source("README");
  const fs::path profile = Source(".profile");
  ws.Type(dlg, IDC_EXT_EDIT, ".txt");
  ConvertInto(out());

  EXPECT_EQ(ReadFile(out() / ".txt"), ReadFile(readme));
  ASSERT_EQ(ws.messageBoxes.size(), 2u);
  EXPECT_EQ(Box(0).text, CString(u8"ファイルの変換が完了しました。"));
  EXPECT_EQ(Box(1).text, CString(u8"すでにファイル.txtがディレクトリ内に存在します。\n 上書きしますか？"));
  EXPECT_EQ(Box(1).caption, CString(u8"上書き"));
  EXPECT_EQ(Box(1).type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(Box(1).owner, nullptr);
  // The question has no owner: the main dialog stays usable while it waits.
  EXPECT_TRUE(Box(1).mainWindowEnabled);
  EXPECT_TRUE(Files().empty());
}

TEST_F(ConversionRun, OverwriteAnswers) {
  const struct {
    const char* what;
    int answer;
    bool readOnly;
    bool replaced;
  } cases[] = {
      {"yes replaces", IDYES, false, true},
      {"no keeps the old file", IDNO, false, false},
      {"yes on a read-only file keeps it", IDYES, true, false},
  };
  // The rows share one fixture, so each clears the recorded boxes and starts again from an "old"
  // destination.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    ws.messageBoxes.clear();
    const fs::path a = Source("a.txt");
    const fs::path existing = out() / "a.doc";
    fs::remove(existing);
    WriteFile(existing, "old");
    // Even after a yes, the copy onto a read-only file fails, and like any failed copy it shows no
    // completion.
    if (row.readOnly) fs::permissions(existing, kReadOnly);
    ws.AnswerMessageBox(row.answer);
    ws.Type(dlg, IDC_EXT_EDIT, "doc");
    ConvertInto(out());

    EXPECT_EQ(ReadFile(existing), row.replaced ? ReadFile(a) : "old");
    std::vector<CString> expected = {OverwriteQuestion("a", ".doc")};
    if (row.replaced) expected.push_back(CompletionMessage("a"));
    EXPECT_EQ(ws.MessageBoxTexts(), expected);
    EXPECT_TRUE(Files().empty());
    // Write permission is restored so that the next row and the folder's removal can delete the
    // file.
    fs::permissions(existing, kReadOnly | fs::perms::owner_write);
  }
}

TEST_F(ConversionRun, TheSameFileListedTwiceMeetsItsOwnCopy) {
  const fs::path a = Source("a.txt");
  AddFile(a.string());
  // Answers are used in order: OK for the first copy's completion, then yes for the question that
  // the second listing of a.txt meets.
  ws.AnswerMessageBox(IDOK);  // the first copy's completion
  ws.AnswerMessageBox(IDYES);
  SelectPreset(".dat");
  ConvertInto(out());
  EXPECT_EQ(ws.MessageBoxTexts(),
            (std::vector<CString>{CompletionMessage("a"), OverwriteQuestion("a", ".dat"), CompletionMessage("a")}));
  EXPECT_EQ(ReadFile(out() / "a.dat"), ReadFile(a));
}

// a.txt and a.doc both map to a.zip. The second one only gets the question and no completion, so
// a.zip keeps a.txt's contents.
TEST_F(ConversionRun, TwoFilesWithOneBaseName) {
  const fs::path first = Source("a.txt");
  Source("a.doc");
  SelectPreset(".zip");
  ConvertInto(out());
  EXPECT_EQ(ws.MessageBoxTexts(), (std::vector<CString>{CompletionMessage("a"), OverwriteQuestion("a", ".zip")}));
  EXPECT_EQ(ReadFile(out() / "a.zip"), ReadFile(first));
}

// Converting into src with ".txt" aims the copy at a.txt itself. A yes still brings no completion,
// because the copy onto its own source fails.
TEST_F(ConversionRun, CopyingOntoTheSourceItselfLeavesItWhole) {
  const fs::path a = Source("a.txt");
  SelectPreset(".txt");
  ws.AnswerMessageBox(IDYES);
  ConvertInto(src());
  EXPECT_EQ(ws.MessageBoxTexts(), std::vector<CString>{OverwriteQuestion("a", ".txt")});
  // TearDown checks that a.txt is as it was.
}

// A missing file and a folder both fail without a box, yet the list is emptied and out stays
// empty.
TEST_F(ConversionRun, FailedCopiesPassSilentlyAndTheListIsStillEmptied) {
  AddFile((src() / "missing.txt").string());
  AddFile(src().string());  // a folder
  ws.Type(dlg, IDC_EXT_EDIT, "doc");
  ConvertInto(out());
  EXPECT_TRUE(ws.messageBoxes.empty());
  EXPECT_TRUE(Files().empty());
  EXPECT_TRUE(fs::is_empty(out()));

  // A folder that is not there: every copy fails.
  Source("a.txt");
  ConvertInto(tmp / "no-such-folder");
  EXPECT_TRUE(ws.messageBoxes.empty());
  EXPECT_TRUE(Files().empty());
}

TEST_F(ConversionRun, EntriesListedAtTheStartAreEachHandledOnce) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Source(name);
  WriteFile(out() / "a.doc", "old");
  const fs::path late = src() / "late.txt";
  WriteFile(late, "late");
  // While the ownerless question waits, the user empties the list and adds
  // another file.
  ws.AnswerMessageBox([&](const ScriptedWindowSystem::MessageBoxCall&) {
    ws.Click(dlg, IDC_REMOVE_ALL);
    AddFile(late.string());
    return IDNO;
  });
  ws.Type(dlg, IDC_EXT_EDIT, "doc");
  ConvertInto(out());

  EXPECT_EQ(ws.MessageBoxTexts(), (std::vector<CString>{OverwriteQuestion("a", ".doc"), CompletionMessage("b"),
                                                  CompletionMessage("c")}));
  EXPECT_EQ(ReadFile(out() / "a.doc"), "old");
  EXPECT_FALSE(fs::exists(out() / "late.doc"));
  EXPECT_TRUE(Files().empty());
}

TEST_F(ConversionRun, HostileTypedExtensionsStayInsideTheFolder) {
  // Each text holds separators, "..", or both; whatever a run creates must be a direct child of
  // out().
  const char* cases[] = {"a/../../x", "/../../x", "../x", "..", ".", "/", "x/", ".doc/../../../evil"};
  Source("a.txt");
  Source("noext");
  for (const char* typed : cases) {
    SCOPED_TRACE(typed);
    const std::set<fs::path> before = Tree();
    // A run empties the list, so both files are listed again before each typed text.
    if (Files().empty()) {
      AddFile((src() / "a.txt").string());
      AddFile((src() / "noext").string());
    }
    ws.Type(dlg, IDC_EXT_EDIT, typed);
    ConvertInto(out());
    for (const fs::path& path : Tree()) {
      if (!before.count(path)) {
        EXPECT_EQ(path.parent_path(), out()) << path;
      }
    }
    EXPECT_TRUE(Files().empty());
  }
}

// The run is stopped by the prompt, which is owned by the dialog. The list keeps its one file and
// nothing is written.
TEST_F(ConversionRun, NoExtensionLeftWhenTheRunStarts) {
  Source("a.txt");
  SelectPreset(".txt");
  // The dialog is repainted while the folder chooser is up.
  ws.AnswerFolder([&](const ScriptedWindowSystem::FolderCall&) {
    ws.Paint(dlg);
    return std::optional<CString>(out().string());
  });
  ws.Click(dlg, IDC_CONVERT);
  EXPECT_EQ(ws.MessageBoxTexts(), std::vector<CString>{SelectExtensionOrFileText()});
  EXPECT_EQ(Box(0).owner, &dlg);
  EXPECT_EQ(Box(0).type, MB_OK);
  EXPECT_EQ(Files().size(), 1u);
  EXPECT_TRUE(fs::is_empty(out()));
}

TEST_F(ConversionRun, ShiftJisNamesKeepTheirBytes) {
  ScopedCodePage cp(CodePage::ShiftJis());
  // 表.txt: the second byte of 表 is the backslash byte 0x5C.
  const std::string hyou = "\x95\x5C";
  const fs::path source = Source(hyou + ".txt");
  ws.Type(dlg, IDC_EXT_EDIT, "doc");
  ConvertInto(out());
  EXPECT_EQ(ReadFile(out() / FileSystemName(hyou + ".doc")), ReadFile(source));
  ASSERT_EQ(ws.messageBoxes.size(), 1u);
  EXPECT_EQ(Box(0).text, CString(u8"ファイル") + CString(hyou) + CString(u8"の変換が完了しました。"));
  // The message is held in the active code page, so its bytes start with ファイル encoded in 932.
  EXPECT_EQ(Box(0).text.bytes().substr(0, 8), "\x83\x74\x83\x40\x83\x43\x83\x8B");  // ファイル in code page 932
}

}  // namespace

namespace {

// The nested run converts the whole list into "other" as .md. The outer run then goes on with its
// own folder and extension, and its no keeps the old a.doc.
TEST_F(ConversionRun, ASecondConversionStartedDuringTheQuestionLeavesTheFirstInItsFolder) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Source(name);
  WriteFile(out() / "a.doc", "old");
  const fs::path other = tmp / "other";
  fs::create_directory(other);
  // While the first run's question waits, the user types another extension
  // and converts the same list into another folder.
  ws.AnswerMessageBox([&](const ScriptedWindowSystem::MessageBoxCall&) {
    ws.Type(dlg, IDC_EXT_EDIT, "md");
    ConvertInto(other);
    return IDNO;
  });
  ws.Type(dlg, IDC_EXT_EDIT, "doc");
  ConvertInto(out());

  std::set<std::string> inOut, inOther;
  for (const auto& entry : fs::directory_iterator(out())) inOut.insert(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(other)) inOther.insert(entry.path().filename().string());
  EXPECT_EQ(inOut, (std::set<std::string>{"a.doc", "b.doc", "c.doc"}));
  EXPECT_EQ(inOther, (std::set<std::string>{"a.md", "b.md", "c.md"}));
  EXPECT_EQ(ReadFile(out() / "a.doc"), "old");
  EXPECT_TRUE(Files().empty());
}

}  // namespace
