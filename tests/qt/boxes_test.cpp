// Message boxes, the open-file dialog and the folder chooser: what they show,
// what they answer, and which windows stay usable while they are up.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <map>
#include <optional>

#include "framework/file_dialog.h"
#include "platform/qt/owned_window.h"
#include "res/resource.h"
#include "tests/qt/probe_dialog.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Matches the exact text shown, accelerator marker included, so the Japanese buttons are looked up
// as はい(&Y) and いいえ(&N); gives null when no button has that text or the button is not a push
// button.
QPushButton* ButtonWithText(QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == text) return qobject_cast<QPushButton*>(button);
  }
  return nullptr;
}

// Sorted so that the comparison below holds whatever order the box lays its buttons out in.
QStringList ButtonTexts(QMessageBox& box) {
  QStringList texts;
  for (QAbstractButton* button : box.buttons()) texts << button->text();
  texts.sort();
  return texts;
}

// One message box case: the MB_ flags passed in, the button clicked, the ID the call must return
// and the icon the flags should map to.
struct BoxCase {
  const char* name;
  UINT type;
  const char* press;  // button text, or nullptr for Escape
  int answer;
  QMessageBox::Icon icon;
};

class MessageBoxAnswerTest : public QtBackendTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxAnswerTest, AnswersWithTheButtonPressed) {
  const BoxCase& c = GetParam();
  // MB_TYPEMASK keeps only the button-set bits, so MB_YESNO | MB_ICONQUESTION still counts as a
  // yes/no box and the icon bits are ignored.
  const bool yesNo = (c.type & MB_TYPEMASK) == MB_YESNO;
  // The lambda is registered before the box exists; it inspects and answers the box that the
  // MessageBox call at the end of the test opens.
  WhenUp([&] {
    QMessageBox* box = FindVisible<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tolvane"));
    EXPECT_EQ(box->text(), QStringLiteral("上書きしますか？"));
    EXPECT_EQ(box->icon(), c.icon);
    // Without the customize hint the window manager is told to draw every button.
    EXPECT_TRUE(box->windowFlags() & Qt::CustomizeWindowHint);
    // Only the close button may be offered; minimize and maximize must be absent.
    EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(box->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(ButtonTexts(*box), yesNo ? (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")})
                                       : QStringList{QStringLiteral("OK")});
    // A null press means Escape, which the cases expect to answer IDOK on an OK box and IDNO on a
    // yes/no box.
    if (c.press != nullptr) {
      QPushButton* button = ButtonWithText(*box, QString::fromUtf8(c.press));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      QTest::keyClick(box, Qt::Key_Escape);
    }
  });
  // The box has no owner here; the returned ID must be the one the pressed button or Escape stands
  // for.
  EXPECT_EQ(ws.MessageBox(nullptr, CString(u8"上書きしますか？"), CString(u8"Tolvane"), c.type), c.answer);
}

// Each case's name becomes the test's suffix through the lambda; the icon column gives the mapping
// checked: exclamation to Warning, hand to Critical, asterisk to Information, question to
// Question, no icon flag to NoIcon.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxAnswerTest,
    ::testing::Values(BoxCase{"Ok", MB_OK, "OK", IDOK, QMessageBox::NoIcon},
                      BoxCase{"OkEscape", MB_OK | MB_ICONEXCLAMATION, nullptr, IDOK, QMessageBox::Warning},
                      BoxCase{"OkHand", MB_OK | MB_ICONHAND, "OK", IDOK, QMessageBox::Critical},
                      BoxCase{"OkAsterisk", MB_OK | MB_ICONASTERISK, "OK", IDOK, QMessageBox::Information},
                      BoxCase{"Yes", MB_YESNO | MB_ICONQUESTION, "はい(&Y)", IDYES, QMessageBox::Question},
                      BoxCase{"No", MB_YESNO | MB_ICONQUESTION, "いいえ(&N)", IDNO, QMessageBox::Question},
                      BoxCase{"YesNoEscape", MB_YESNO, nullptr, IDNO, QMessageBox::NoIcon}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

struct OwnerCase {
  const char* name;
  bool owned;
};

class MessageBoxOwnerTest : public QtBackendTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(MessageBoxOwnerTest, OnlyAnOwnedBoxDisablesTheMainDialog) {
  const bool owned = GetParam().owned;
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  RunModal(dlg, [&](DialogWindow& window) {
    // One entry in the list, so the remove-all click below has something to remove.
    dlg.List(IDC_FILE_LIST).InsertString(-1, "/tmp/a.txt");
    WhenUp([&] {
      ASSERT_NE(FindVisible<QMessageBox>(), nullptr);
      // An owned box disables its owner and an unowned one leaves it enabled, checked both on the
      // toolkit window and through the dialog's own call.
      EXPECT_EQ(window.isEnabled(), !owned);
      EXPECT_EQ(dlg.IsWindowEnabled(), !owned);
      // A click on the main dialog does its work only when the box is not in the way.
      ClickThroughWindow(*window.Control(IDC_REMOVE_ALL));
      // One entry left means the box blocked the click; none left means the click reached the
      // remove-all button.
      EXPECT_EQ(dlg.List(IDC_FILE_LIST).GetCount(), owned ? 1 : 0);
      // Return presses the box's default button and closes it, so the MessageBox call below
      // returns IDOK.
      QTest::keyClick(FindVisible<QMessageBox>(), Qt::Key_Return);
    });
    // Passing &dlg makes the box owned; nullptr leaves it without an owner.
    EXPECT_EQ(ws.MessageBox(owned ? &dlg : nullptr, "text", "Tolvane", MB_OK), IDOK);
    // Once the box is closed the main dialog must be usable again, in both cases.
    EXPECT_TRUE(window.isEnabled());
  });
}

INSTANTIATE_TEST_SUITE_P(Owners, MessageBoxOwnerTest,
                         ::testing::Values(OwnerCase{"Owned", true}, OwnerCase{"Unowned", false}),
                         [](const ::testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.name); });

using FileDialogTest = QtBackendTest;

// The main dialog's open-file request, as the program makes it.
OpenFileRequest ProgramsRequest(const std::filesystem::path& folder) {
  // The arguments reappear in the open-file test's checks: "all" as the default suffix, "*.*" as
  // the prefilled name, and the '|'-separated filter string as the single name filter all(*.*).
  CFileDialog fileDialog(true, "all", "*.*", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "all(*.*)|*.*||");
  // The folder the dialog opens in, checked against directory() in the tests.
  fileDialog.m_ofn.lpstrInitialDir = CString(folder.string());
  return fileDialog.Request();
}

TEST_F(FileDialogTest, OpenFileDialogTakesEverySettingAndAddsTheDefaultSuffix) {
  TempDir folder;
  WriteFile(folder / "README", "no extension");
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  std::optional<CString> chosen;
  RunModal(dlg, [&](DialogWindow& window) {
    WhenUp([&] {
      QFileDialog* files = FindVisible<QFileDialog>();
      ASSERT_NE(files, nullptr);
      EXPECT_FALSE(window.isEnabled());
      // The widget-based dialog is what lets findChild reach fileNameEdit and the file system
      // model below.
      EXPECT_TRUE(files->testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptOpen);
      // AnyFile rather than ExistingFile, so a name with no file behind it can be accepted, as the
      // new name below shows.
      EXPECT_EQ(files->fileMode(), QFileDialog::AnyFile);
      EXPECT_EQ(files->defaultSuffix(), QStringLiteral("all"));
      EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("all(*.*)")});
      EXPECT_EQ(files->windowTitle(), QStringLiteral("開く"));
      EXPECT_EQ(files->directory().absolutePath(), QString::fromStdString(folder.path().string()));
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->text(), QStringLiteral("*.*"));
      // "*.*" lists every file, also one without an extension.
      auto* model = files->findChild<QFileSystemModel*>();
      ASSERT_NE(model, nullptr);
      EXPECT_TRUE(QDir(files->directory()).entryList(model->nameFilters(), QDir::Files).contains(QStringLiteral("README")));
      // A name with no extension and no file on disk; accepting it must add the default suffix,
      // giving 新しい資料.all.
      name->setText(QStringLiteral("新しい資料"));
      static_cast<QDialog*>(files)->accept();
    });
    chosen = ws.GetOpenFileName(&dlg, ProgramsRequest(folder.path()));
    EXPECT_TRUE(window.isEnabled());
  });
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, CString((folder.path() / "新しい資料.all").string()));
}

// Looks the file-name box up by its object name; a missing one is recorded with EXPECT rather than
// ASSERT, since the function returns a reference.
QLineEdit& NameBox(QFileDialog& files) {
  auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  EXPECT_NE(name, nullptr);
  return *name;
}

// Types the name into the file-name box key by key, as a user does: with
// the focus there, which the dialog's completion follows.
void TypeName(QFileDialog& files, const QString& name) {
  // Waiting until the window is active makes the key events below go to the focused name box.
  files.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&files));
  NameBox(files).setFocus();
  // Clearing removes the prefilled *.* so that the typed text is the whole name.
  NameBox(files).clear();
  for (const QChar c : name) {
    // ASCII goes in as key clicks; any other character as an input-method commit, one character
    // per event.
    if (c.unicode() < 0x80) {
      QTest::keyClicks(&NameBox(files), QString(c));
    } else {
      // Japanese comes committed by the input method.
      QInputMethodEvent typed;
      typed.setCommitString(QString(c));
      QCoreApplication::sendEvent(&NameBox(files), &typed);
    }
  }
}

// Tab closes the completion list, if one is up; Enter then reaches the
// dialog's default button. The dialog should close.
void ConfirmName(QFileDialog& files) {
  QTest::keyClick(&NameBox(files), Qt::Key_Tab);
  QTest::keyClick(&NameBox(files), Qt::Key_Return);
  // Still visible after Enter means the name was taken as a pattern or refused; rejecting the
  // dialog keeps it from staying up.
  if (files.isVisible()) {
    ADD_FAILURE() << "the dialog stayed open on " << NameBox(files).text().toStdString();
    files.reject();
  }
}

// The files of the folder shown that the dialog's filter lets through.
QStringList ListedFiles(QFileDialog& files) {
  auto* model = files.findChild<QFileSystemModel*>();
  EXPECT_NE(model, nullptr);
  // Files only, in name order, through the model's current name filters; an empty list when no
  // model was found.
  return model ? files.directory().entryList(model->nameFilters(), QDir::Files, QDir::Name) : QStringList();
}

// One pattern case: what is typed, whether the Open button or Enter submits it, the subfolder the
// dialog should end up in, the files then listed and the text left in the name box.
struct PatternCase {
  const char* name;
  const char* typed;  // nullptr: the prefilled "*.*" as it stands
  bool openButton;    // else Enter in the name box
  const char* folder;
  QStringList listed;
  const char* shown;  // in the name box afterwards
};

class FileNamePatternTest : public QtBackendTest, public ::testing::WithParamInterface<PatternCase> {};

// A pattern in the name box filters the list and keeps the dialog open; a
// file named afterwards is still chosen as usual.
TEST_P(FileNamePatternTest, APatternFiltersTheListAndIsNeverChosen) {
  const PatternCase& c = GetParam();
  TempDir folder;
  // Three files at the top and two in sub, so a filter that ignored the folder part or the pattern
  // would list the wrong ones; each file holds its own name as content.
  for (const char* name : {"README", "a.txt", "b.doc", "sub/c.txt", "sub/d.doc"}) {
    std::filesystem::create_directories((folder / name).parent_path());
    WriteFile(folder / name, name);
  }
  // Only InAFolder names a subfolder; the other cases must stay in the temporary folder itself.
  const std::filesystem::path shownFolder = *c.folder ? folder / c.folder : folder.path();
  WhenUp([&] {
    QFileDialog* files = FindVisible<QFileDialog>();
    ASSERT_NE(files, nullptr);
    if (c.typed != nullptr) TypeName(*files, QString::fromUtf8(c.typed));
    if (c.openButton) {
      QPushButton* open = files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
      ASSERT_NE(open, nullptr);
      QTest::mouseClick(open, Qt::LeftButton);
    } else {
      QTest::keyClick(&NameBox(*files), Qt::Key_Return);
    }
    // ASSERT, because once the dialog has closed the checks that follow have nothing to look at.
    ASSERT_TRUE(files->isVisible()) << "the dialog closed on a pattern";
    EXPECT_EQ(files->directory().absolutePath(), QString::fromStdString(shownFolder.string()));
    EXPECT_EQ(ListedFiles(*files), c.listed);
    EXPECT_EQ(NameBox(*files).text(), QString::fromUtf8(c.shown));
    TypeName(*files, c.listed.front());
    ConfirmName(*files);
  });
  const std::optional<CString> chosen = ws.GetOpenFileName(nullptr, ProgramsRequest(folder.path()));
  ASSERT_TRUE(chosen.has_value());
  // The chosen file lies in the folder the pattern moved to, as sub/d.doc does for InAFolder.
  EXPECT_EQ(*chosen, CString((shownFolder / c.listed.front().toStdString()).string()));
}

// sub never shows in a listing, since ListedFiles asks for files only; README does show under *.*
// although it has no dot.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FileNamePatternTest,
    ::testing::Values(
        PatternCase{"PrefilledEnter", nullptr, false, "", {"README", "a.txt", "b.doc"}, "*.*"},
        PatternCase{"PrefilledOpenButton", nullptr, true, "", {"README", "a.txt", "b.doc"}, "*.*"},
        PatternCase{"Extension", "*.txt", true, "", {"a.txt"}, "*.txt"},
        PatternCase{"OneCharacter", "?.doc", false, "", {"b.doc"}, "?.doc"},
        PatternCase{"InAFolder", "sub/*.doc", false, "sub", {"d.doc"}, "*.doc"}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

// typed is what goes into the name box, chosen the file name expected under the temporary folder.
struct TypedNameCase {
  const char* name;
  const char* typed;  // "@" stands for the dialog's folder
  const char* chosen;
};

class TypedNameTest : public QtBackendTest, public ::testing::WithParamInterface<TypedNameCase> {};

// The default extension is added only where it helps to find a file.
TEST_P(TypedNameTest, AnExistingFileTypedWithoutExtensionIsChosenAsTyped) {
  const TypedNameCase& c = GetParam();
  TempDir folder;
  // LICENSE and LICENSE.all both exist, which tells adding the suffix apart from taking the name
  // as typed.
  for (const char* name : {"README", "Makefile", "LICENSE", "LICENSE.all"}) WriteFile(folder / name, name);
  QString typed = QString::fromUtf8(c.typed);
  // Each @ becomes the absolute folder path, so both full-path and bare-name input are covered.
  typed.replace(u'@', QString::fromStdString(folder.path().string()));
  WhenUp([&] {
    QFileDialog* files = FindVisible<QFileDialog>();
    ASSERT_NE(files, nullptr);
    TypeName(*files, typed);
    ConfirmName(*files);
  });
  const std::optional<CString> chosen = ws.GetOpenFileName(nullptr, ProgramsRequest(folder.path()));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, CString((folder.path() / c.chosen).string()));
}

INSTANTIATE_TEST_SUITE_P(
    TypedNames, TypedNameTest,
    ::testing::Values(TypedNameCase{"FullPathOfAFileWithoutExtension", "@/README", "README"},
                      TypedNameCase{"NameInTheFolderShown", "Makefile", "Makefile"},
                      TypedNameCase{"NameWithTheExtensionExistsToo", "LICENSE", "LICENSE.all"},
                      TypedNameCase{"NewName", "@/新しい資料", "新しい資料.all"},
                      TypedNameCase{"NameWithAnExtension", "README.txt", "README.txt"}),
    [](const ::testing::TestParamInfo<TypedNameCase>& info) { return std::string(info.param.name); });

TEST_F(FileDialogTest, ANameTheToolkitCouldNotDecodeIsNotTaken) {
  TempDir folder;
  // The bytes 0xFF "x.txt" are no UTF-8: the toolkit shows them as U+FFFD,
  // which names another file than the one on disk.
  WriteFile(folder / "\xFFx.txt", "x");
  WhenUp([&] {
    QFileDialog* files = FindVisible<QFileDialog>();
    ASSERT_NE(files, nullptr);
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // decodeName turns the undecodable byte into the replacement character, so the box holds a
    // name that maps back to other bytes than the file's.
    name->setText(QFile::decodeName(QByteArray("\xFFx.txt")));
    static_cast<QDialog*>(files)->accept();
  });
  // No result at all is expected, rather than a path to another file than the one shown.
  EXPECT_FALSE(ws.GetOpenFileName(nullptr, ProgramsRequest(folder.path())).has_value());
}

TEST_F(FileDialogTest, OnCodePage932ANameIsTakenExactlyOrNotAtAll) {
  const struct {
    std::string name;                    // on disk, UTF-8
    std::optional<std::string> taken;    // in code page 932
  } cases[] = {
      {"\xE8\xA1\xA8.txt", "\x95\x5C.txt"},  // 表
      // The converter's best fit for the yen sign is the byte of "\": the
      // name would be "a\b.txt", another file.
      {"a\xC2\xA5" "b.txt", std::nullopt},
      {"\xF0\x9F\x98\x80.txt", std::nullopt},  // no such character: "?.txt"
  };
  for (const auto& row : cases) {
    TempDir folder;
    WriteFile(folder / row.name, "x");
    // The code page is switched after the file is written, so it affects only the conversion of
    // the chosen name.
    ScopedCodePage cp(CodePage::ShiftJis());
    WhenUp([&] {
      QFileDialog* files = FindVisible<QFileDialog>();
      ASSERT_NE(files, nullptr);
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(row.name));
      static_cast<QDialog*>(files)->accept();
    });
    const std::optional<CString> chosen = ws.GetOpenFileName(nullptr, ProgramsRequest(folder.path()));
    // A name that cannot be converted exactly must give no result; one that can must give the
    // converted bytes.
    ASSERT_EQ(chosen.has_value(), row.taken.has_value()) << row.name;
    if (chosen) {
      // The expected path is the folder, a plain slash and the code-page bytes from the table.
      EXPECT_EQ(*chosen, CString(folder.path().string() + "/" + *row.taken));
    }
  }
}

TEST_F(FileDialogTest, CancelledOpenFileDialogGivesNothing) {
  TempDir folder;
  WhenUp([] {
    QFileDialog* files = FindVisible<QFileDialog>();
    ASSERT_NE(files, nullptr);
    // Rejecting, as Cancel does, must yield no path.
    files->reject();
  });
  EXPECT_FALSE(ws.GetOpenFileName(nullptr, ProgramsRequest(folder.path())).has_value());
}

// Every file and folder under the home folder, with the files' contents.
std::map<std::string, std::string> HomeTree() {
  // Keys are paths relative to the home folder; anything that is not a regular file is stored as
  // the word folder, so an added entry or a changed file alters the map.
  std::map<std::string, std::string> tree;
  const std::filesystem::path home = QDir::homePath().toStdString();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    tree[std::filesystem::relative(entry.path(), home).string()] =
        entry.is_regular_file() ? ReadFile(entry.path()) : std::string("folder");
  }
  return tree;
}

TEST_F(FileDialogTest, NeitherDialogLeavesAnythingInTheHomeFolder) {
  TempDir folder;
  WriteFile(folder / "a.txt", "a");
  std::filesystem::create_directory(folder / "sub");
  const QString sub = QString::fromStdString((folder / "sub").string());
  // Taken before either dialog opens, so the comparison at the end covers whatever both dialogs
  // wrote.
  const auto before = HomeTree();
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  RunModal(dlg, [&](DialogWindow&) {
    // A folder visited, a file chosen: what the toolkit would remember.
    WhenUp([&] {
      QFileDialog* files = FindVisible<QFileDialog>();
      ASSERT_NE(files, nullptr);
      // Visiting sub and coming back gives the dialog a history and a last folder it could store.
      files->setDirectory(sub);
      files->setDirectory(QString::fromStdString(folder.path().string()));
      files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("a.txt"));
      static_cast<QDialog*>(files)->accept();
    });
    EXPECT_TRUE(ws.GetOpenFileName(&dlg, ProgramsRequest(folder.path())).has_value());
    WhenUp([&] {
      QFileDialog* chooser = FindVisible<QFileDialog>();
      ASSERT_NE(chooser, nullptr);
      chooser->setDirectory(sub);
      static_cast<QDialog*>(chooser)->accept();
    });
    const FolderRequest request{CString(u8"フォルダの選択"), BIF_RETURNONLYFSDIRS};
    EXPECT_TRUE(ws.BrowseForFolder(&dlg, request).has_value());
  });
  // Any file or folder added or changed under the home folder during the two dialogs fails this
  // comparison.
  EXPECT_EQ(HomeTree(), before);
}

struct FolderCase {
  const char* name;
  bool confirm;
};

class FolderChooserTest : public QtBackendTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderChooserTest, ChooserShowsThePromptAndGivesTheConfirmedFolder) {
  const bool confirm = GetParam().confirm;
  TempDir folder;
  std::filesystem::create_directory(folder / "出力先");
  ProbeMainDlg dlg;
  App().m_pMainWnd = &dlg;
  std::optional<CString> chosen;
  RunModal(dlg, [&](DialogWindow& window) {
    WhenUp([&] {
      QFileDialog* chooser = FindVisible<QFileDialog>();
      ASSERT_NE(chooser, nullptr);
      // The chooser is opened with the main dialog as owner, so the main window must be disabled
      // while it is up.
      EXPECT_FALSE(window.isEnabled());
      EXPECT_TRUE(chooser->testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_TRUE(chooser->testOption(QFileDialog::ShowDirsOnly));
      EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
      EXPECT_EQ(chooser->windowTitle(), QStringLiteral("フォルダの選択"));
      // Unlike the open-file dialog, the chooser starts with an empty name box.
      EXPECT_TRUE(chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().isEmpty());
      if (!confirm) {
        chooser->reject();
        return;
      }
      chooser->setDirectory(QString::fromStdString(folder.path().string()));
      // Selecting 出力先 from its parent and accepting gives that folder, not the parent, as the
      // check at the end expects.
      chooser->selectFile(QStringLiteral("出力先"));
      static_cast<QDialog*>(chooser)->accept();
    });
    chosen = ws.BrowseForFolder(&dlg, FolderRequest{CString(u8"フォルダの選択"), BIF_RETURNONLYFSDIRS});
    EXPECT_TRUE(window.isEnabled());
  });
  if (confirm) {
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, CString((folder.path() / "出力先").string()));
  } else {
    EXPECT_FALSE(chosen.has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, FolderChooserTest,
                         ::testing::Values(FolderCase{"Confirmed", true}, FolderCase{"Cancelled", false}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The outline a window is centred over. The frame the toolkit reports can be
// one it took while the window manager was still building it: a 1x1 box at
// the window's corner, which would put a box with its centre on that corner.
TEST(OwnerOutlineTest, AFrameThatDoesNotEncloseTheWindowIsNotUsed) {
  // Frame with caption spans x 267 to 756 and y 238 to 510, enclosing the client's 268 to 755 and
  // 258 to 509, so it is kept; the 1x1 box and the box at the origin enclose nothing of the kind
  // and give the client.
  const QRect client(268, 258, 488, 252);
  const struct {
    const char* what;
    QRect frame;
    QRect expected;
  } cases[] = {
      {"frame with caption", QRect(267, 238, 490, 273), QRect(267, 238, 490, 273)},
      {"no frame", client, client},
      {"frame still being built", QRect(268, 258, 1, 1), client},
      {"frame from elsewhere", QRect(0, 0, 490, 273), client},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(OwnerOutline(row.frame, client), row.expected);
  }
}

TEST(CentredPositionTest, CentresOverTheAreaAndKeepsTheCaptionOnTheScreen) {
  // room: 267 + (490 - 636) / 2 = 194 and 238 + (273 - 412) / 2 = 169, halves rounded toward zero,
  // already on the screen.
  const QRect screen(0, 0, 1024, 768);
  const struct {
    const char* what;
    QRect window, area, screen;
    QPoint expected;
  } cases[] = {
      {"room", QRect(0, 0, 636, 412), QRect(267, 238, 490, 273), screen, QPoint(194, 169)},
      {"over the top left", QRect(0, 0, 636, 412), QRect(0, 0, 100, 100), screen, QPoint(0, 0)},
      {"over the bottom right", QRect(0, 0, 636, 412), QRect(1000, 700, 100, 100), screen, QPoint(388, 356)},
      {"screen not known", QRect(0, 0, 100, 100), QRect(0, 0, 20, 20), QRect(), QPoint(-40, -40)},
  };
  // Top left: -268 and -156 are pulled back to 0,0; bottom right: 732 and 544 are capped at 1024 -
  // 636 = 388 and 768 - 412 = 356; with an empty screen rect -40,-40 stays as computed.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(CentredPosition(row.window, row.area, row.screen), row.expected);
  }
}

// Every window the main dialog owns opens centred over it, as far as the
// screen allows.
using OwnedPlacementTest = QtBackendTest;

TEST_F(OwnedPlacementTest, BoxesAndDialogsOpenCentredOverTheMainDialog) {
  TempDir folder;
  const struct {
    const char* what;
    // open makes the window with the main dialog as owner; find returns it once it is shown.
    std::function<void(QtWindowSystem&, CWnd*)> open;
    std::function<QWidget*()> find;
  } cases[] = {
      {"message box", [](QtWindowSystem& ws, CWnd* owner) { ws.MessageBox(owner, "text", "Tolvane", MB_OK); },
       [] { return static_cast<QWidget*>(FindVisible<QMessageBox>()); }},
      {"open-file dialog",
       [&](QtWindowSystem& ws, CWnd* owner) { ws.GetOpenFileName(owner, ProgramsRequest(folder.path())); },
       [] { return static_cast<QWidget*>(FindVisible<QFileDialog>()); }},
      {"folder chooser",
       [](QtWindowSystem& ws, CWnd* owner) {
         ws.BrowseForFolder(owner, FolderRequest{CString(u8"フォルダの選択"), BIF_RETURNONLYFSDIRS});
       },
       [] { return static_cast<QWidget*>(FindVisible<QFileDialog>()); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    ProbeMainDlg dlg;
    App().m_pMainWnd = &dlg;
    RunModal(dlg, [&](DialogWindow& window) {
      // Off the screen's centre, where a window placed by the toolkit alone would go.
      window.move(window.screen()->availableGeometry().topLeft() + QPoint(40, 30));
      WhenUp([&] {
        QWidget* owned = row.find();
        ASSERT_NE(owned, nullptr);
        const QRect screen = window.screen()->availableGeometry();
        const QRect frame = owned->frameGeometry();
        // The distance between the two frame centres, of which up to 2 pixels is tolerated below.
        const QPoint offset = frame.center() - window.frameGeometry().center();
        // Centred where the screen leaves room; pushed back into view where not.
        const QRect centred = QRect(QPoint(), frame.size()).translated(window.frameGeometry().center() - frame.center() + frame.topLeft());
        if (screen.contains(centred)) {
          EXPECT_LE(std::abs(offset.x()), 2) << frame.x() << "," << frame.y();
          EXPECT_LE(std::abs(offset.y()), 2) << frame.x() << "," << frame.y();
        }
        // In every case the frame's top-left corner, where the caption starts, must be on the
        // screen.
        EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << "," << frame.y();
        // Fails when the centred rect would leave the screen although the frame is at most half
        // the screen wide.
        EXPECT_TRUE(screen.contains(centred) || frame.width() > screen.width() / 2) << "no room was needed";
        // Invoking reject by name closes whichever kind was found, message box or file dialog, so
        // the open call returns and the next case starts.
        QMetaObject::invokeMethod(owned, "reject");
      });
      // Opened last, with the main dialog as owner; the checks registered above run while it is
      // up.
      row.open(ws, &dlg);
    });
  }
}

}  // namespace
