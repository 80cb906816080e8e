// F1 on Windows: the manual beside the program, opened in the browser at the
// section of the help context, or false when nothing can open it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "framework/services.h"
#include "platform/win32/help_url.h"
#include "platform/win32/help_win32.h"
#include "platform/win32/wide_text.h"
#include "tests/win32/html_handler.h"
#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

// The context goes into the address as its hex digits, so 0x20066 becomes the fragment
// "#ctx-20066", as the cases below expect.
constexpr DWORD kMainContext = 0x20066;
// Used as the command in the "index" case, where the address carries no fragment.
constexpr UINT kHelpFinder = 0x000B;

struct UrlCase {
  const char* label;
  const wchar_t* path;
  UINT command;
  DWORD data;
  const wchar_t* url;
};
// gtest calls this to name a failing parameter, so a failure shows the case's label rather than
// the struct's raw bytes.
void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.label; }

class HelpUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HelpUrl, AddressesTheManualAndItsSection) {
  EXPECT_EQ(HelpFileUrl(GetParam().path, GetParam().command, GetParam().data), GetParam().url);
}

// Each label also names its generated test, so labels must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpUrl,
    ::testing::Values(
        UrlCase{"context", L"C:\\Tolvane\\Tolvane.html", HELP_CONTEXT, kMainContext,
                L"file:///C:/Tolvane/Tolvane.html#ctx-20066"},
        UrlCase{"about_context", L"C:\\Tolvane\\Tolvane.html", HELP_CONTEXT, 0x20064,
                L"file:///C:/Tolvane/Tolvane.html#ctx-20064"},
        UrlCase{"no_context", L"C:\\Tolvane\\Tolvane.html", HELP_CONTEXT, 0, L"file:///C:/Tolvane/Tolvane.html"},
        UrlCase{"index", L"C:\\Tolvane\\Tolvane.html", kHelpFinder, 0, L"file:///C:/Tolvane/Tolvane.html"},
        UrlCase{"spaces_and_marks", L"C:\\Program Files\\A#B%C\\Tolvane.html", HELP_CONTEXT, kMainContext,
                L"file:///C:/Program%20Files/A%23B%25C/Tolvane.html#ctx-20066"},
        UrlCase{"japanese_folder", L"D:\\\u8868\\Tolvane.html", HELP_CONTEXT, kMainContext,
                L"file:///D:/%E8%A1%A8/Tolvane.html#ctx-20066"},
        UrlCase{"network_share", L"\\\\server\\share\\Tolvane.html", HELP_CONTEXT, kMainContext,
                L"file://server/share/Tolvane.html#ctx-20066"}),
    [](const auto& info) { return std::string(info.param.label); });

// Under Wine the manual also has a path on the host system, where the
// host's browser is given it with its section.
TEST(HostHelpUrl, AddressesTheManualAtItsHostPath) {
  struct Row {
    const char* path;
    UINT command;
    DWORD data;
    const wchar_t* url;
  };
  // Host paths are already UTF-8 bytes, so \xE8\xA1\xA8 comes out as %E8%A1%A8, beside the encoded
  // space and '#'.
  const Row rows[] = {
      {"/opt/tolvane/Tolvane.html", HELP_CONTEXT, kMainContext, L"file:///opt/tolvane/Tolvane.html#ctx-20066"},
      {"/opt/tolvane/Tolvane.html", HELP_CONTEXT, 0, L"file:///opt/tolvane/Tolvane.html"},
      {"/home/u/my help #2/\xE8\xA1\xA8/Tolvane.html", HELP_CONTEXT, 0x20064,
       L"file:///home/u/my%20help%20%232/%E8%A1%A8/Tolvane.html#ctx-20064"},
  };
  for (const Row& row : rows) {
    // All rows run in one test, so each expectation is tagged with its row's path.
    SCOPED_TRACE(row.path);
    EXPECT_EQ(HostHelpFileUrl(row.path, row.command, row.data), row.url);
  }
}

class LaunchHelpTest : public ::testing::Test {
 protected:
  // The manual in a folder of its own; the path in the active code page.
  CString Manual(const std::wstring& folder) {
    // EXPECT is used because gtest's ASSERT cannot appear in a function that returns a value. A
    // failure here still fails the test.
    EXPECT_TRUE(MakeFolder(dir_ / folder));
    EXPECT_TRUE(WriteBytes(dir_ / folder + L"\\Tolvane.html", "<html></html>"));
    // When the path does not fit the active code page, FromWide gives nothing and an empty CString
    // is returned.
    return FromWide(dir_ / folder + L"\\Tolvane.html").value_or(CString());
  }

  Folder dir_;
  // This member is initialised after dir_ because members are initialised in declaration order.
  // Placing it first would read dir_ before it exists.
  std::wstring record_ = dir_ / L"record.txt";
};

TEST_F(LaunchHelpTest, OpensTheManualInTheBrowserAtTheSectionOfTheContext) {
  // The browser object lives across both iterations, so each launch reaches the recorder.
  StandInBrowser browser(RecorderCommand(record_));
  for (const wchar_t* folder : {L"manual", L"\u30DE\u30CB\u30E5\u30A2\u30EB \u8868"}) {
    const CString manual = Manual(folder);
    // The record is removed before each launch so WaitForText cannot pick up the previous folder's
    // address.
    RemoveFile(record_);
    ASSERT_TRUE(win32_help::LaunchHelp(manual, HELP_CONTEXT, kMainContext));
    // LaunchHelp returns before the recorder has written anything, so the test polls for the file.
    const std::optional<std::string> opened = WaitForText(record_, std::chrono::seconds(20));
    ASSERT_TRUE(opened.has_value()) << "the browser was not started";
    const std::wstring path = dir_ / folder + L"\\Tolvane.html";
    // The recorder writes UTF-8, so the expected wide address is narrowed before the comparison.
    EXPECT_EQ(*opened, Narrow(HelpFileUrl(path, HELP_CONTEXT, kMainContext)));
    EXPECT_NE(opened->find("#ctx-20066"), std::string::npos);
  }
}

TEST_F(LaunchHelpTest, FailsWhenThereIsNoManual) {
  StandInBrowser browser(RecorderCommand(record_));
  const CString missing = FromWide(dir_ / L"Tolvane.html").value_or(CString());
  // Two failing inputs: a manual that does not exist, and a path that names the folder itself
  // rather than a file.
  EXPECT_FALSE(win32_help::LaunchHelp(missing, HELP_CONTEXT, kMainContext));
  EXPECT_FALSE(win32_help::LaunchHelp(FromWide(dir_.path()).value_or(CString()), HELP_CONTEXT, kMainContext));
  // Half a second with no record shows that neither call started the browser.
  EXPECT_FALSE(WaitForText(record_, std::chrono::milliseconds(500)).has_value());
}

TEST_F(LaunchHelpTest, FailsWhenNothingCanOpenIt) {
  // Manual below does create the file, so the only failure left is the browser command, which
  // names a program that is not there.
  StandInBrowser browser(L"\"C:\\no such folder\\no-browser.exe\" \"%1\"");
  EXPECT_FALSE(win32_help::LaunchHelp(Manual(L"manual"), HELP_CONTEXT, kMainContext));
}

}  // namespace
