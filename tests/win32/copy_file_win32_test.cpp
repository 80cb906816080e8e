// The Windows file copy against real files in a temporary folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "platform/win32/api/copy_file_api.h"
#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

// As a long, the type of the API's ERROR_ constants.
long Copy(const std::wstring& from, const std::wstring& to, bool failIfExists,
          const win32_copy::ProgressFunction& progress = nullptr) {
  // A null progress function is passed straight through, for the tests that do not watch the copy.
  return static_cast<long>(win32_copy::CopyFileWide(from, to, failIfExists, progress));
}

// Draws one seed per test process on the first call and prints it, so the log of a failing
// random-cancel run shows which seed it used. The function-local static makes every later call
// return that same value.
unsigned Seed() {
  static const unsigned seed = [] {
    const unsigned value = std::random_device{}();
    std::printf("random seed=%u\n", value);
    return value;
  }();
  return seed;
}

class WinCopyTest : public ::testing::Test {
 protected:
  // Clears the before-publish hook after each test, so a hook left behind cannot fire during a
  // later copy in the same process.
  ~WinCopyTest() override { win32_copy::SetBeforePublishHook(nullptr); }

  // Writes a file in the test folder and returns its full path. A failed write is recorded as a
  // test failure, but the path is still returned and the test goes on.
  std::wstring Make(const std::wstring& name, const std::string& contents) {
    EXPECT_TRUE(WriteBytes(dir_ / name, contents)) << Narrow(name);
    return dir_ / name;
  }
  // Every finished, failed or cancelled copy must leave none of its temporary files in the test
  // folder.
  void ExpectNoTemps() { EXPECT_EQ(TempNames(dir_.path()), std::vector<std::wstring>{}); }

  // A separate temporary folder for each test. dir_ / name builds a path inside it, and path()
  // returns the folder with a trailing backslash, which ShortSpelling's concatenation relies on.
  Folder dir_;
};

// --- Contents ---

struct SizeCase {
  const char* name;
  std::uint64_t size;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class IdenticalBytes : public WinCopyTest, public ::testing::WithParamInterface<SizeCase> {};

// Each size is copied twice: once to a new name and once over a 46-byte file. That file is longer
// than the empty and the one-byte sources, so an old tail left behind by the replace would change
// the checksum.
TEST_P(IdenticalBytes, NewAndReplacedCopiesMatchTheSourceWhichStaysAsItWas) {
  const std::wstring source = dir_ / L"source.bin";
  ASSERT_TRUE(WritePattern(source, GetParam().size, GetParam().size + 1));
  // Taken before both copies, so the last check shows that reading the source twice changed
  // nothing of its recorded state, not only its bytes.
  const FileState before = StateOf(source);

  ASSERT_EQ(Copy(source, dir_ / L"new.bin", true), ERROR_SUCCESS);
  Make(L"old.bin", "old contents, longer than some of the new ones");
  ASSERT_EQ(Copy(source, dir_ / L"old.bin", false), ERROR_SUCCESS);

  EXPECT_EQ(Checksum(dir_ / L"new.bin"), before.sum);
  EXPECT_EQ(Checksum(dir_ / L"old.bin"), before.sum);
  EXPECT_EQ(StateOf(source), before);
  ExpectNoTemps();
}

// The sizes cover no bytes, one byte, one page, and runs just past 1 MiB and past 5 MiB with tails
// of 7 and 3 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, IdenticalBytes,
                         ::testing::Values(SizeCase{"empty", 0}, SizeCase{"one_byte", 1}, SizeCase{"page", 4096},
                                           SizeCase{"over_buffer", (std::uint64_t{1} << 20) + 7},
                                           SizeCase{"multi_mib", (std::uint64_t{5} << 20) + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- An existing destination ---

struct ExistingCase {
  const char* name;
  // Builds whatever must sit at the destination before the two copies.
  std::function<void(const std::wstring& destination)> make;
  long failIfExists;  // result when failing if it exists
  long replacing;     // result when replacing
};
void PrintTo(const ExistingCase& c, std::ostream* out) { *out << c.name; }

class ExistingDestination : public WinCopyTest, public ::testing::WithParamInterface<ExistingCase> {};

// The new-only copy runs first and must leave the destination as it was. The replacing copy runs
// second, and each copy's expected result comes from the case. A replace that fails must also
// leave the destination unchanged.
TEST_P(ExistingDestination, IsReplacedOnlyWhenAskedAndAllowed) {
  const std::wstring source = Make(L"source", "new contents");
  const FileState sourceBefore = StateOf(source);
  const std::wstring destination = dir_ / L"destination";
  GetParam().make(destination);
  const FileState before = StateOf(destination);

  EXPECT_EQ(Copy(source, destination, true), GetParam().failIfExists);
  EXPECT_EQ(StateOf(destination), before);
  EXPECT_EQ(Copy(source, destination, false), GetParam().replacing);
  if (GetParam().replacing == ERROR_SUCCESS) {
    EXPECT_EQ(ReadBytes(destination), "new contents");
  } else {
    EXPECT_EQ(StateOf(destination), before);
  }
  EXPECT_EQ(StateOf(source), sourceBefore);
  ExpectNoTemps();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExistingDestination,
    ::testing::Values(
        // Plain files and folders are in the contract test.
        ExistingCase{"hidden_file",
                     [](const std::wstring& d) {
                       WriteBytes(d, "old");
                       // SetFileAttributesW sets exactly this value, so hidden becomes the file's
                       // only attribute.
                       SetFileAttributesW(d.c_str(), FILE_ATTRIBUTE_HIDDEN);
                     },
                     ERROR_FILE_EXISTS, ERROR_SUCCESS}),
    [](const auto& info) { return std::string(info.param.name); });

// Both names share one file. A replace that wrote into the existing file would also change what
// other_name shows, so the destination name must receive a new file.
TEST_F(WinCopyTest, ReplacingAHardLinkLeavesTheFileItsOtherNameShows) {
  const std::wstring source = Make(L"source", "new contents");
  const std::wstring other = Make(L"other_name", "old");
  ASSERT_TRUE(CreateHardLinkW((dir_ / L"destination").c_str(), other.c_str(), nullptr));

  ASSERT_EQ(Copy(source, dir_ / L"destination", false), ERROR_SUCCESS);
  EXPECT_EQ(ReadBytes(dir_ / L"destination"), "new contents");
  EXPECT_EQ(ReadBytes(other), "old");
}

// --- The destination is the source ---

struct SpellingCase {
  const char* name;
  // The source is dir\sub\Source File.txt; empty: this spelling cannot be made here.
  std::function<std::wstring(const std::wstring& dir)> destination;
};
void PrintTo(const SpellingCase& c, std::ostream* out) { *out << c.name; }

class SelfCopy : public WinCopyTest, public ::testing::WithParamInterface<SpellingCase> {};

// Every spelling leads to the source file itself. Both modes must refuse before writing anything,
// and no temporary file may remain in sub.
TEST_P(SelfCopy, NeverTouchesTheFileInEitherMode) {
  CreateDirectoryW((dir_ / L"sub").c_str(), nullptr);
  const std::wstring source = Make(L"sub\\Source File.txt", "precious contents");
  const std::wstring destination = GetParam().destination(dir_.path());
  // An empty spelling skips the case instead of failing, for example when the volume gives no
  // short name.
  if (destination.empty()) GTEST_SKIP() << "this spelling does not exist here";
  const FileState before = StateOf(source);

  EXPECT_EQ(Copy(source, destination, true), ERROR_FILE_EXISTS);
  // What the platform's own copy of a file onto itself says.
  EXPECT_EQ(Copy(source, destination, false), ERROR_SHARING_VIOLATION);

  EXPECT_EQ(StateOf(source), before);
  EXPECT_EQ(TempNames(dir_ / L"sub\\"), std::vector<std::wstring>{});
}

// Asks Windows for the short form of the source path. n counts the characters written without the
// terminator; a value of MAX_PATH or more is the size needed when the buffer is too small. A short
// form equal to the long path is no new spelling, so the function returns empty.
std::wstring ShortSpelling(const std::wstring& dir) {
  const std::wstring path = dir + L"sub\\Source File.txt";
  wchar_t shortPath[MAX_PATH];
  const DWORD n = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
  if (n == 0 || n >= MAX_PATH || path == shortPath) return std::wstring();
  return shortPath;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, SelfCopy,
    ::testing::Values(
        SpellingCase{"same_text", [](const std::wstring& d) { return d + L"sub\\Source File.txt"; }},
        SpellingCase{"other_case", [](const std::wstring& d) { return d + L"sub\\SOURCE FILE.TXT"; }},
        SpellingCase{"forward_slashes", [](const std::wstring& d) { return d + L"sub/Source File.txt"; }},
        SpellingCase{"dot_dot", [](const std::wstring& d) { return d + L"sub\\..\\sub\\Source File.txt"; }},
        SpellingCase{"double_separator", [](const std::wstring& d) { return d + L"sub\\\\Source File.txt"; }},
        SpellingCase{"short_name", ShortSpelling},
        SpellingCase{"hard_link",
                     [](const std::wstring& d) {
                       // Runs after the source exists and gives it a second name. The destination
                       // then differs in folder and name, yet is the same file.
                       CreateHardLinkW((d + L"link").c_str(), (d + L"sub\\Source File.txt").c_str(), nullptr);
                       return d + L"link";
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sources that are not regular files ---

class SpecialSource : public WinCopyTest, public ::testing::WithParamInterface<const wchar_t*> {};

// Folders, device names with or without an extension, and a device path must fail in both modes.
// The failure code must not be success or ERROR_FILE_EXISTS, and nothing may appear at the
// destination.
TEST_P(SpecialSource, FailsAtOnceAndCreatesNothing) {
  CreateDirectoryW((dir_ / L"folder").c_str(), nullptr);
  const std::wstring given = GetParam();
  // A parameter that starts with a backslash, the device path, is used as it is; every other
  // parameter is placed inside the test folder.
  const std::wstring source = given.find(L'\\') == 0 ? given : dir_ / given;
  for (bool failIfExists : {true, false}) {
    const long result = Copy(source, dir_ / L"destination", failIfExists);
    EXPECT_NE(result, ERROR_SUCCESS);
    EXPECT_NE(result, ERROR_FILE_EXISTS);
    EXPECT_FALSE(Exists(dir_ / L"destination"));
    ExpectNoTemps();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialSource,
                         ::testing::Values(L"folder", L"folder\\", L"NUL", L"nul.txt", L"CON", L"CONIN$", L"COM1",
                                           L"LPT1.log", L"\\\\.\\NUL"),
                         [](const auto& info) {
                           // Every character that is not alphanumeric becomes _, and the index is
                           // appended so the names stay unique. For example, LPT1.log at index 7
                           // becomes LPT1_log_7.
                           std::string name;
                           for (const wchar_t* c = info.param; *c; ++c) name += std::isalnum(*c) ? char(*c) : '_';
                           return name + "_" + std::to_string(info.index);
                         });

// --- Names Windows would read as something else ---

struct NameCase {
  const wchar_t* name;
  long error;
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << Narrow(c.name); }

class HazardousName : public WinCopyTest, public ::testing::WithParamInterface<NameCase> {};

// Whether or not an entry of a similar name is there: "a.txt" for "a.txt.",
// "a" for the stream "a:evil", the folder above for "..".
TEST_P(HazardousName, IsRefusedAndNothingIsWritten) {
  const std::wstring source = Make(L"source", "new contents");
  CreateDirectoryW((dir_ / L"chosen").c_str(), nullptr);
  // The copy's target folder holds these bystanders, and they must keep their contents whatever a
  // hazardous name would have reached.
  for (const wchar_t* existing : {L"chosen\\a", L"chosen\\a.txt", L"chosen\\x"}) Make(existing, "theirs");
  // The listing of the test folder itself, which .. would reach.
  const std::vector<std::wstring> outside = Names(dir_.path());
  const FileState sourceBefore = StateOf(source);
  std::vector<FileState> inside;
  // Records the state of every entry in chosen, so any write, rename or new entry caused by a
  // refused name shows up in the comparison below.
  for (const std::wstring& name : Names(dir_ / L"chosen\\")) inside.push_back(StateOf(dir_ / L"chosen\\" + name));

  for (bool failIfExists : {true, false}) {
    // Both modes must fail with the same code from the case.
    EXPECT_EQ(Copy(source, dir_ / L"chosen\\" + GetParam().name, failIfExists), GetParam().error);
  }
  EXPECT_EQ(Names(dir_.path()), outside);
  std::vector<FileState> after;
  for (const std::wstring& name : Names(dir_ / L"chosen\\")) after.push_back(StateOf(dir_ / L"chosen\\" + name));
  EXPECT_EQ(after, inside);
  // a is also read back by its contents, since a:evil and a:evil:$DATA name streams of that file.
  EXPECT_EQ(ReadBytes(dir_ / L"chosen\\a"), "theirs");
  EXPECT_EQ(StateOf(source), sourceBefore);
}

// The test names are case_N because many of these names hold characters that gtest does not accept
// in a test name. The last row is one long run of n, refused for its length with
// ERROR_FILENAME_EXCED_RANGE rather than ERROR_INVALID_NAME.
INSTANTIATE_TEST_SUITE_P(
    Names, HazardousName,
    ::testing::Values(
        NameCase{L"a:evil", ERROR_INVALID_NAME}, NameCase{L"a:evil:$DATA", ERROR_INVALID_NAME},
        NameCase{L"a.txt:", ERROR_INVALID_NAME}, NameCase{L"CON", ERROR_INVALID_NAME},
        NameCase{L"con.txt", ERROR_INVALID_NAME}, NameCase{L"Nul.tar.gz", ERROR_INVALID_NAME},
        NameCase{L"aux.doc", ERROR_INVALID_NAME}, NameCase{L"PRN", ERROR_INVALID_NAME},
        NameCase{L"com1.txt", ERROR_INVALID_NAME}, NameCase{L"COM9", ERROR_INVALID_NAME},
        NameCase{L"lpt1", ERROR_INVALID_NAME}, NameCase{L"LPT9.csv", ERROR_INVALID_NAME},
        NameCase{L"COM0", ERROR_INVALID_NAME}, NameCase{L"lpt0.txt", ERROR_INVALID_NAME},
        NameCase{L"CON .txt", ERROR_INVALID_NAME}, NameCase{L"con  ", ERROR_INVALID_NAME},
        NameCase{L"nul.", ERROR_INVALID_NAME}, NameCase{L"CONOUT$.txt", ERROR_INVALID_NAME},
        NameCase{L"COM\u00B9.txt", ERROR_INVALID_NAME}, NameCase{L"a.txt.", ERROR_INVALID_NAME},
        NameCase{L"a.txt ", ERROR_INVALID_NAME}, NameCase{L"a. . .", ERROR_INVALID_NAME},
        NameCase{L".", ERROR_INVALID_NAME}, NameCase{L"..", ERROR_INVALID_NAME},
        NameCase{L"a?.txt", ERROR_INVALID_NAME}, NameCase{L"*.txt", ERROR_INVALID_NAME},
        NameCase{L"a<b", ERROR_INVALID_NAME}, NameCase{L"a>b", ERROR_INVALID_NAME},
        NameCase{L"a|b", ERROR_INVALID_NAME}, NameCase{L"a\"b", ERROR_INVALID_NAME},
        NameCase{L"a\tb", ERROR_INVALID_NAME},
        NameCase{L"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
                 L"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
                 L"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
                 ERROR_FILENAME_EXCED_RANGE}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// Names that only look like the ones above are ordinary names.
TEST_F(WinCopyTest, NamesThatOnlyResembleDevicesAreCopied) {
  const std::wstring source = Make(L"source", "contents");
  const FileState sourceBefore = StateOf(source);
  // Each name is copied new-only and then read back. A device word after the dot, longer words
  // such as CONSOLE and com10, LPT without a digit, and names with non-ASCII characters all count
  // as ordinary.
  for (const wchar_t* name : {L"CONSOLE.txt", L"com10.txt", L"LPT", L"con_.txt", L"a.con", L".txt", L"nul-x",
                              L"\u8868.txt", L"\u30BD\u30D5\u30C8.doc", L"a b.txt", L"a..b"}) {
    EXPECT_EQ(Copy(source, dir_ / name, true), ERROR_SUCCESS) << Narrow(name);
    EXPECT_EQ(ReadBytes(dir_ / name), "contents") << Narrow(name);
  }
  EXPECT_EQ(StateOf(source), sourceBefore);
}

// --- Paths that cannot work ---

struct BadPathCase {
  const char* name;
  std::wstring source;       // relative to the folder; "" for the good source
  std::wstring destination;  // relative to the folder
  long error;
};
void PrintTo(const BadPathCase& c, std::ostream* out) { *out << c.name; }

class BadPath : public WinCopyTest, public ::testing::WithParamInterface<BadPathCase> {};

// plain_file and folder exist so that a path can run through a file or end at a folder. Each case
// must fail in both modes with its own code, and leave the listing and the source as they were.
TEST_P(BadPath, FailsWithItsReasonAndCreatesNothing) {
  Make(L"source", "contents");
  Make(L"plain_file", "not a folder");
  CreateDirectoryW((dir_ / L"folder").c_str(), nullptr);
  const std::vector<std::wstring> before = Names(dir_.path());
  const FileState sourceBefore = StateOf(dir_ / L"source");
  const std::wstring source = dir_ / (GetParam().source.empty() ? L"source" : GetParam().source);
  for (bool failIfExists : {true, false}) {
    EXPECT_EQ(Copy(source, dir_ / GetParam().destination, failIfExists), GetParam().error);
  }
  EXPECT_EQ(Names(dir_.path()), before);
  EXPECT_EQ(StateOf(dir_ / L"source"), sourceBefore);
  EXPECT_EQ(Names(dir_ / L"folder\\"), std::vector<std::wstring>{});
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPath,
    // A missing source or folder and a NUL in a path are in the contract test.
    ::testing::Values(BadPathCase{"source_in_missing_folder", L"missing\\source", L"out", ERROR_PATH_NOT_FOUND},
                      BadPathCase{"destination_folder_is_a_file", L"", L"plain_file\\out", ERROR_PATH_NOT_FOUND},
                      BadPathCase{"destination_ends_in_separator", L"", L"folder\\", ERROR_DIRECTORY}),
    [](const auto& info) { return std::string(info.param.name); });

// A drive root chosen as the folder gives a path of the drive, two
// backslashes and the name, which reaches the copy in that form.
TEST_F(WinCopyTest, DriveRootWithTwoSeparatorsIsTheRoot) {
  const std::wstring source = Make(L"source", "contents");
  // This test writes outside its own folder, so the process id keeps the names of parallel runs on
  // one drive apart.
  const std::wstring name = L"tolvane-root-test-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  const std::wstring root = dir_.path().substr(0, 3);  // such as "C:\"
  // Stops the test when the test folder does not sit on a lettered drive.
  ASSERT_EQ(root.substr(1), L":\\");
  // root plus a backslash plus the name gives two backslashes after the colon, the same form
  // MakeDestinationPath produces for a root folder.
  ASSERT_EQ(Copy(source, root + L"\\" + name, true), ERROR_SUCCESS);
  EXPECT_EQ(ReadBytes(root + name), "contents");
  EXPECT_EQ(TempNames(root), std::vector<std::wstring>{});
  // Removed by hand, since the file lies outside the per-test folder that is cleaned up for it.
  DeleteFileW((root + name).c_str());
}

TEST_F(WinCopyTest, EmptyDestinationPathFails) {
  // An empty destination must fail with a path error.
  EXPECT_EQ(Copy(Make(L"source", "contents"), L"", true), ERROR_PATH_NOT_FOUND);
}

// --- Attributes and times ---

class CarriedAttributes : public WinCopyTest, public ::testing::WithParamInterface<DWORD> {};

// As the platform's own copy gives them.
TEST_P(CarriedAttributes, LastWriteTimeAndAttributesAreCarriedOverAsThePlatformCopyDoes) {
  const std::wstring source = Make(L"source", "contents");
  // A fixed write time that cannot equal the moment of the copy, so a copy that stamped the
  // current time would fail the exact comparison below.
  ASSERT_TRUE(SetLastWriteTime(source, 0x01D0'1234'5678'9ABDULL));
  ASSERT_TRUE(SetFileAttributesW(source.c_str(), GetParam()));
  // old exists so that the second copy is a replace, which shows that replacing carries the
  // attributes and the time as well.
  Make(L"old", "old");
  // The platform's own copy of the same source gives the expected attributes, so the test needs no
  // table of which bits survive.
  ASSERT_TRUE(CopyFileW(source.c_str(), (dir_ / L"reference").c_str(), TRUE));

  ASSERT_EQ(Copy(source, dir_ / L"new", true), ERROR_SUCCESS);
  ASSERT_EQ(Copy(source, dir_ / L"old", false), ERROR_SUCCESS);
  const FileState reference = StateOf(dir_ / L"reference");
  for (const wchar_t* name : {L"new", L"old"}) {
    const FileState copy = StateOf(dir_ / name);
    EXPECT_EQ(copy.attributes, reference.attributes) << Narrow(name);
    EXPECT_EQ(copy.lastWrite, 0x01D0'1234'5678'9ABDULL) << Narrow(name);
    EXPECT_EQ(copy.lastWrite, reference.lastWrite) << Narrow(name);
  }
}

// The name carries the attribute value in decimal, so READONLY | HIDDEN, 1 | 2, gives
// attributes_3.
INSTANTIATE_TEST_SUITE_P(Kinds, CarriedAttributes,
                         ::testing::Values(FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_READONLY,
                                           FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
                         [](const auto& info) { return "attributes_" + std::to_string(info.param); });

// Entries that appear just before the new file is put in place are in the
// contract test.

// --- While the copy runs ---

// Other programs may go on reading the source but not change it, and a
// sweep of stale leftovers cannot take the copy's temporary file away.
TEST_F(WinCopyTest, SourceStaysReadableAndTheTemporaryFileStaysPut) {
  const std::wstring source = dir_ / L"source";
  ASSERT_TRUE(WritePattern(source, std::uint64_t{3} << 20, 5));
  // The checks run once, at the first report after bytes have moved, while the source is open and
  // the temporary file exists.
  bool looked = false;
  const auto progress = [&](std::uint64_t done, std::uint64_t) {
    if (done == 0 || looked) return true;
    looked = true;
    // A reader that shares everything must get in, so the copy's handle on the source lets others
    // read.
    HANDLE reader = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "another reader was shut out";
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    // The writer shares everything itself, so its refusal shows that the copy's own handle on the
    // source grants no write sharing.
    HANDLE writer = CreateFileW(source.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "the source could be written while it was copied";
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

    // There must be exactly one temporary file. It must be hidden, and while the copy holds it, it
    // can be neither deleted nor renamed.
    const std::vector<std::wstring> temps = TempNames(dir_.path());
    EXPECT_EQ(temps.size(), 1u);
    for (const std::wstring& temp : temps) {
      EXPECT_TRUE(Attributes(dir_ / temp) & FILE_ATTRIBUTE_HIDDEN);
      EXPECT_FALSE(DeleteFileW((dir_ / temp).c_str())) << "a running copy's file could be deleted";
      EXPECT_FALSE(MoveFileW((dir_ / temp).c_str(), (dir_ / L"moved").c_str()));
    }
    // A sweep run in the middle of the copy must skip the running copy's file, so the list must
    // come back unchanged.
    win32_copy::SweepLeftovers(dir_.path());
    EXPECT_EQ(TempNames(dir_.path()), temps) << "the sweep took a running copy's file";
    return true;
  };
  ASSERT_EQ(Copy(source, dir_ / L"destination", true, progress), ERROR_SUCCESS);
  EXPECT_TRUE(looked);
  EXPECT_EQ(Checksum(dir_ / L"destination"), Checksum(source));
  EXPECT_FALSE(Exists(dir_ / L"moved"));
  ExpectNoTemps();
}

// What copies killed on their way left goes with the next copy into the
// folder; anything else stays, also what only looks like a leftover.
TEST_F(WinCopyTest, LeftoversOfKilledCopiesGoWithTheNextCopyIntoTheFolder) {
  // Only the first two prefixed files are missing from the expected listing, so they are what the
  // sweep removes, read-only or not. The hard-linked file, the folder, the name with a
  // five-character middle part and the look-alike names all stay.
  const std::wstring source = Make(L"source", "contents");
  Make(L".tolvane-Abc123.tmp", "left by a killed copy");
  Make(L".tolvane-ReadOn.tmp", "left after its attributes were set");
  SetFileAttributesW((dir_ / L".tolvane-ReadOn.tmp").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  Make(L".tolvane-linked.tmp", "someone's file under a second name");
  ASSERT_TRUE(CreateHardLinkW((dir_ / L"mine.txt").c_str(), (dir_ / L".tolvane-linked.tmp").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((dir_ / L".tolvane-Folder.tmp").c_str(), nullptr));
  for (const wchar_t* name : {L".tolvane-short.tmp", L".tolvane-Abc123.tmp.txt", L"tolvane-Abc123.tmp", L"report.tmp"}) {
    Make(name, "not a leftover");
  }

  ASSERT_EQ(Copy(source, dir_ / L"copy.txt", true), ERROR_SUCCESS);
  EXPECT_EQ(Names(dir_.path()),
            (std::vector<std::wstring>{L".tolvane-Abc123.tmp.txt", L".tolvane-Folder.tmp", L".tolvane-linked.tmp",
                                       L".tolvane-short.tmp", L"copy.txt", L"mine.txt", L"report.tmp", L"source",
                                       L"tolvane-Abc123.tmp"}));
}

TEST_F(WinCopyTest, ProgressCoversTheWholeFileInOrder) {
  const std::uint64_t size = (std::uint64_t{4} << 20) + 5;
  const std::wstring source = dir_ / L"source";
  ASSERT_TRUE(WritePattern(source, size, 9));
  std::vector<std::uint64_t> reports;
  // Every report must carry the source size as its total, since the file does not change during
  // this copy.
  const auto progress = [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, size);
    reports.push_back(done);
    return true;
  };
  ASSERT_EQ(Copy(source, dir_ / L"destination", true, progress), ERROR_SUCCESS);
  ASSERT_FALSE(reports.empty());
  // The first report comes before any byte moves, and the last one once every byte has moved; the
  // sorted check requires done never to go back.
  EXPECT_EQ(reports.front(), 0u);
  EXPECT_EQ(reports.back(), size);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  // Several reports per MiB: a cancel never waits for long.
  EXPECT_GE(reports.size(), 16u);
}

// A cancel at a random moment: the destination as it was before the copy,
// no leftovers.
TEST_F(WinCopyTest, CancelsAtRandomMomentsLeaveTheDestinationAsItWas) {
  const std::wstring source = dir_ / L"source";
  ASSERT_TRUE(WritePattern(source, std::uint64_t{6} << 20, 3));
  const FileState sourceBefore = StateOf(source);
  std::mt19937 random(Seed());
  // The twelve trials alternate between new-only on even trials and replace on odd ones. The
  // destination is reset each time, with its attributes cleared first so that they cannot block
  // the delete.
  for (int trial = 0; trial < 12; ++trial) {
    const bool replace = trial % 2 == 1;
    const std::wstring destination = dir_ / L"destination";
    SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(destination.c_str());
    // A replace trial starts from a file of 1000 + trial bytes with a pattern of its own, so the
    // state to restore differs from trial to trial.
    if (replace) WritePattern(destination, 1000 + trial, 50 + trial);
    const FileState before = StateOf(destination);
    // stopAt is how many reports return true before the first false. With 0 the very first report
    // cancels; with 6 the seventh report does.
    const int stopAt = std::uniform_int_distribution<int>(0, 6)(random);
    int calls = 0;
    const auto progress = [&](std::uint64_t, std::uint64_t) { return calls++ < stopAt; };

    // A cancel must give ERROR_REQUEST_ABORTED in both modes and leave the destination exactly as
    // it was before the trial.
    EXPECT_EQ(Copy(source, destination, !replace, progress), ERROR_REQUEST_ABORTED) << "trial " << trial;
    EXPECT_EQ(StateOf(destination), before) << "trial " << trial;
    ExpectNoTemps();
  }
  EXPECT_EQ(StateOf(source), sourceBefore);
}

}  // namespace
