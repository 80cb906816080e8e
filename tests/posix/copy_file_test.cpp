// The POSIX file copy against real files in a temporary folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "framework/services.h"
#include "platform/posix/copy_file_posix.h"
#include "tests/posix/copy_test_support.h"
#include "tests/posix/synced_files.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace copy_test;

namespace {

// Reads the entry itself without following a final symlink; if lstat fails the zero-initialised
// status is returned, so a missing path reads as mode 0 and inode 0.
struct stat Lstat(const fs::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status;
}

// Unlike Lstat this follows symlinks, so it reports on the file a link points to; a failed stat
// likewise leaves every field zero.
struct stat Stat(const fs::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status;
}

// What an existing entry looks like, to show that a failed copy left it
// exactly as it was: the same inode, contents and link target.
struct EntryState {
  bool exists;
  ino_t inode;
  mode_t mode;
  std::optional<std::uint64_t> sum;
  std::string linkTarget;
  bool operator==(const EntryState&) const = default;
};

// Uses lstat, so a symlink is described by its own inode and target, not by what it points to. A
// missing path gets exists false, inode and mode 0, no checksum and an empty target, because the
// zeroed mode matches neither S_ISREG nor S_ISLNK. Two states compare equal only when all five
// fields match, so replacing a file with a new inode of the same contents is still caught.
EntryState StateOf(const fs::path& path) {
  const bool exists = Exists(path);
  const struct stat status = Lstat(path);
  std::error_code error;
  return {exists, exists ? status.st_ino : 0, exists ? status.st_mode : 0, S_ISREG(status.st_mode) ? Checksum(path) : std::nullopt,
          S_ISLNK(status.st_mode) ? fs::read_symlink(path, error).string() : std::string()};
}

// Builds a test-name suffix from the permission bits, for example 0644 gives "mode_0644" and 04755
// gives "mode_4755".
std::string OctalName(mode_t mode) {
  char text[16];
  std::snprintf(text, sizeof text, "mode_%04o", static_cast<unsigned>(mode));
  return text;
}

// The publish hook is global state inside posix_copy, so a hook left set would fire in every later
// copy of the test binary.
void ClearHook() { posix_copy::SetBeforePublishHook(nullptr); }

class CopyFileTest : public ::testing::Test {
 protected:
  // Clearing in the destructor also covers a test that stops at a failed ASSERT before its own
  // ClearHook call.
  ~CopyFileTest() override { ClearHook(); }

  fs::path Make(const std::string& name, const std::string& contents) {
    WriteFile(dir_ / name, contents);
    return dir_ / name;
  }
  // Converts both paths with Text and returns the copy's DWORD result, ERROR_SUCCESS or an error
  // code.
  DWORD Copy(const fs::path& from, const fs::path& to, bool failIfExists) {
    return posix_copy::CopyFile(Text(from), Text(to), failIfExists);
  }
  // Looks only at the top level of the temporary folder, which is where every destination in these
  // tests sits, except in SelfCopy, which checks sub itself.
  void ExpectNoTempFiles() { EXPECT_EQ(TempNames(dir_.path()), std::vector<std::string>{}); }

  TempDir dir_;
};

// --- Contents ---

struct SizeCase {
  const char* name;
  std::uint64_t size;
};
// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class IdenticalBytes : public CopyFileTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(IdenticalBytes, NewAndReplacedCopiesMatchTheSourceWhichStaysAsItWas) {
  const fs::path source = dir_ / "source.bin";
  WritePattern(source, GetParam().size, GetParam().size + 1);
  const auto sourceSum = Checksum(source);
  // A source read long ago: reading it the ordinary way would move its access time.
  const timespec old[2] = {{946684800, 0}, {978307200, 0}};
  // The first timespec is the access time and the second the modification time; the check after
  // the copies shows the source was read without moving its access time.
  ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), old, 0), 0);

  ASSERT_EQ(Copy(source, dir_ / "new.bin", true), ERROR_SUCCESS);
  // The old file is 47 bytes, so for the empty, one-byte and other small sizes a copy that wrote
  // over it without truncating would leave old bytes at the end; the file_size check catches that.
  Make("old.bin", "old contents, longer than some of the new ones");
  ASSERT_EQ(Copy(source, dir_ / "old.bin", false), ERROR_SUCCESS);

  EXPECT_EQ(Checksum(dir_ / "new.bin"), sourceSum);
  EXPECT_EQ(Checksum(dir_ / "old.bin"), sourceSum);
  EXPECT_EQ(fs::file_size(dir_ / "old.bin"), GetParam().size);
  EXPECT_EQ(Stat(source).st_atim.tv_sec, old[0].tv_sec);
  EXPECT_EQ(Checksum(source), sourceSum);
  ExpectNoTempFiles();
}

// Sizes around edges of a copy loop: 0, 1, one 4096-byte page, an odd 12345, 128 KiB + 7 = 131079
// bytes, and 5 MiB + 3 = 5242883 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, IdenticalBytes,
                         ::testing::Values(SizeCase{"empty", 0}, SizeCase{"one_byte", 1}, SizeCase{"page", 4096},
                                           SizeCase{"odd_small", 12345},
                                           SizeCase{"over_buffer", (std::uint64_t{128} << 10) + 7},
                                           SizeCase{"multi_mib", (std::uint64_t{5} << 20) + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy that trusted st_size would make an empty file here, and the "Name:" line would be
// missing.
TEST_F(CopyFileTest, FileThatClaimsToBeEmptyButReadsAsTextIsCopiedWhole) {
  // /proc files report size 0; the kernel's own copy gives nothing for them.
  ASSERT_EQ(Stat("/proc/self/status").st_size, 0);
  ASSERT_EQ(posix_copy::CopyFile("/proc/self/status", Text(dir_ / "status"), true), ERROR_SUCCESS);
  EXPECT_NE(ReadFile(dir_ / "status").find("Name:"), std::string::npos);
}

// --- An existing destination ---

struct ExistingCase {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& destination)> make;
};
void PrintTo(const ExistingCase& c, std::ostream* out) { *out << c.name; }

// A FIFO destination matters because opening it for writing with no reader would block; the copy
// must report it as existing without opening it.
std::vector<ExistingCase> ExistingDestinations() {
  // Plain files and folders are in the contract test; these are POSIX's own.
  return {
      {"symlink_to_file",
       [](const fs::path& dir, const fs::path& d) {
         WriteFile(dir / "target", "target");
         fs::create_symlink(dir / "target", d);
       }},
      {"dangling_symlink", [](const fs::path& dir, const fs::path& d) { fs::create_symlink(dir / "nowhere", d); }},
      {"fifo", [](const fs::path&, const fs::path& d) { mkfifo(d.c_str(), 0644); }},
  };
}

class ExistingDestination : public CopyFileTest, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingDestination, FailingIfExistsLeavesItAsItWasAndSaysSo) {
  const fs::path source = Make("source", "new contents");
  const fs::path destination = dir_ / "destination";
  GetParam().make(dir_.path(), destination);
  const EntryState before = StateOf(destination);
  // A snapshot of the whole folder shows that no other entry appeared or changed, not just the
  // destination.
  const auto others = Snapshot(dir_.path());

  EXPECT_EQ(Copy(source, destination, true), ERROR_FILE_EXISTS);
  EXPECT_EQ(StateOf(destination), before);
  EXPECT_FALSE(Exists(dir_ / "nowhere"));
  EXPECT_EQ(Snapshot(dir_.path()), others);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExistingDestination, ::testing::ValuesIn(ExistingDestinations()),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReplaceCase {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& destination)> make;
  const char* untouched;  // a file the replacement must not reach through the old entry
};
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class Replacement : public CopyFileTest, public ::testing::WithParamInterface<ReplaceCase> {};

// The new file must replace the entry itself. Writing through it would change the untouched file:
// the symlink's target, the dangling link's missing name, which must stay missing, or a hard
// link's other name.
TEST_P(Replacement, PutsARegularFileWithTheNewContentsInPlaceOfTheEntry) {
  const fs::path source = Make("source", "new contents");
  const fs::path destination = dir_ / "destination";
  GetParam().make(dir_.path(), destination);
  const fs::path untouched = dir_ / GetParam().untouched;
  const EntryState untouchedBefore = StateOf(untouched);

  ASSERT_EQ(Copy(source, destination, false), ERROR_SUCCESS);
  EXPECT_TRUE(S_ISREG(Lstat(destination).st_mode));
  EXPECT_EQ(ReadFile(destination), "new contents");
  EXPECT_EQ(StateOf(untouched), untouchedBefore);
  ExpectNoTempFiles();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Replacement,
    ::testing::Values(
        ReplaceCase{"regular_file", [](const fs::path&, const fs::path& d) { WriteFile(d, "old, and longer than the new"); },
                    "source"},
        ReplaceCase{"symlink_to_file",
                    [](const fs::path& dir, const fs::path& d) {
                      WriteFile(dir / "target", "target");
                      fs::create_symlink(dir / "target", d);
                    },
                    "target"},
        ReplaceCase{"dangling_symlink",
                    [](const fs::path& dir, const fs::path& d) { fs::create_symlink(dir / "nowhere", d); }, "nowhere"},
        // Another name of the same file must keep the old contents.
        ReplaceCase{"hard_linked_file",
                    [](const fs::path& dir, const fs::path& d) {
                      WriteFile(dir / "other_name", "old");
                      fs::create_hard_link(dir / "other_name", d);
                    },
                    "other_name"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The destination is the source ---

struct SpellingCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> destination;  // the source is dir/sub/file
};
void PrintTo(const SpellingCase& c, std::ostream* out) { *out << c.name; }

class SelfCopy : public CopyFileTest, public ::testing::WithParamInterface<SpellingCase> {};

// With failIfExists the result must be ERROR_FILE_EXISTS. Without it the copy must fail some other
// way rather than truncate the file and then read nothing from it. The nanosecond mtime shows the
// file was not even opened for writing.
TEST_P(SelfCopy, NeverTouchesTheFileInEitherMode) {
  fs::create_directory(dir_ / "sub");
  const fs::path source = Make("sub/file", "precious contents");
  const fs::path destination = GetParam().destination(dir_.path());
  const EntryState sourceBefore = StateOf(source);
  const EntryState destinationBefore = StateOf(destination);
  const timespec mtime = Stat(source).st_mtim;

  EXPECT_EQ(Copy(source, destination, true), ERROR_FILE_EXISTS);
  const DWORD replaced = Copy(source, destination, false);
  EXPECT_NE(replaced, ERROR_SUCCESS);
  EXPECT_NE(replaced, ERROR_FILE_EXISTS);

  EXPECT_EQ(StateOf(source), sourceBefore);
  EXPECT_EQ(StateOf(destination), destinationBefore);
  EXPECT_EQ(Stat(source).st_mtim.tv_nsec, mtime.tv_nsec);
  // Checks the source's folder, where a copy into sub would put its temporary file.
  EXPECT_EQ(TempNames(dir_ / "sub"), std::vector<std::string>{});
}

// Each spelling names the same inode as dir/sub/file, through path text, a hard link, a symlink to
// the file, or a symlink to its folder, so the copy must compare files, not strings.
INSTANTIATE_TEST_SUITE_P(
    Spellings, SelfCopy,
    ::testing::Values(SpellingCase{"same_text", [](const fs::path& d) { return d / "sub/file"; }},
                      SpellingCase{"dot", [](const fs::path& d) { return d / "sub/./file"; }},
                      SpellingCase{"dot_dot", [](const fs::path& d) { return d / "sub/../sub/file"; }},
                      SpellingCase{"double_slash", [](const fs::path& d) { return fs::path(d.string() + "/sub//file"); }},
                      SpellingCase{"hard_link",
                                   [](const fs::path& d) {
                                     fs::create_hard_link(d / "sub/file", d / "link");
                                     return d / "link";
                                   }},
                      SpellingCase{"symlink",
                                   [](const fs::path& d) {
                                     fs::create_symlink(d / "sub/file", d / "link");
                                     return d / "link";
                                   }},
                      SpellingCase{"symlinked_folder",
                                   [](const fs::path& d) {
                                     fs::create_directory_symlink(d / "sub", d / "alias");
                                     return d / "alias/file";
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sources that are not regular files ---

struct SourceCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;
};
void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

// The socket is bound at a path in the folder. snprintf cuts the path to fit sun_path, and the
// descriptor is never closed, so the socket stays listening while the test process runs.
fs::path MakeSocket(const fs::path& dir) {
  const fs::path path = dir / "socket";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(fd, 1);  // left open: a listening socket is the worst case
  return path;
}

// Each source can stall or never end a naive copy: reading a FIFO with no writer blocks on open,
// /dev/zero and /dev/urandom never reach end of file, and a symlink must not hide a device.
std::vector<SourceCase> SpecialSources() {
  return {
      {"directory",
       [](const fs::path& d) {
         fs::create_directory(d / "folder");
         return d / "folder";
       }},
      {"fifo_without_writer",
       [](const fs::path& d) {
         mkfifo((d / "fifo").c_str(), 0644);
         return d / "fifo";
       }},
      {"dev_zero", [](const fs::path&) { return fs::path("/dev/zero"); }},
      {"dev_urandom", [](const fs::path&) { return fs::path("/dev/urandom"); }},
      {"symlink_to_dev_zero",
       [](const fs::path& d) {
         fs::create_symlink("/dev/zero", d / "zero");
         return d / "zero";
       }},
      {"socket", MakeSocket},
  };
}

class SpecialSource : public CopyFileTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SpecialSource, FailsAtOnceAndCreatesNothing) {
  const fs::path source = GetParam().make(dir_.path());
  const fs::path destination = dir_ / "destination";
  for (bool failIfExists : {true, false}) {
    // Running in a child with a 20-second limit bounds a blocked open or an endless read, so a
    // hang fails this case instead of the whole test binary.
    const auto result = RunInChild([&] { return posix_copy::CopyFile(Text(source), Text(destination), failIfExists); },
                                   std::chrono::seconds(20));
    ASSERT_TRUE(result.has_value()) << "the copy hung or died";
    EXPECT_NE(*result, ERROR_SUCCESS);
    EXPECT_NE(*result, ERROR_FILE_EXISTS);
    // Checked after each mode, so a file created by the first pass would fail the second.
    EXPECT_FALSE(Exists(destination));
    ExpectNoTempFiles();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialSource, ::testing::ValuesIn(SpecialSources()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Destinations that must not be replaced ---

class ReadOnlyDestination : public CopyFileTest, public ::testing::WithParamInterface<fs::perms> {};

// Also as root, who could write it: the owner took the write bit away on purpose.
TEST_P(ReadOnlyDestination, IsNotReplaced) {
  const fs::path source = Make("source", "new contents");
  const fs::path destination = Make("destination", "kept");
  fs::permissions(destination, GetParam());
  const EntryState before = StateOf(destination);

  // The folder is writable, so a rename over the file would work; the copy must still refuse
  // because the file itself lacks the owner's write bit.
  EXPECT_EQ(Copy(source, destination, false), ERROR_ACCESS_DENIED);
  EXPECT_EQ(StateOf(destination), before);
  ExpectNoTempFiles();
}

// Modes 0444, 0400, 0000 and 0422; the last gives group and others write but not the owner, and
// must still count as read-only.
INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyDestination,
                         ::testing::Values(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                                           fs::perms::owner_read, fs::perms::none,
                                           fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write),
                         [](const auto& info) { return OctalName(static_cast<mode_t>(info.param)); });

TEST_F(CopyFileTest, DestinationFolderIsNeverReplacedInEitherMode) {
  const fs::path source = Make("source", "new contents");
  fs::create_directory(dir_ / "folder");
  Make("folder/inside", "inside");
  const auto before = Snapshot(dir_.path());
  for (bool failIfExists : {true, false}) {
    EXPECT_EQ(Copy(source, dir_ / "folder", failIfExists), ERROR_DIRECTORY);
    // The trailing-slash spelling must give the same ERROR_DIRECTORY rather than a path error.
    EXPECT_EQ(posix_copy::CopyFile(Text(source), Text(dir_.path()) + "/folder/", failIfExists), ERROR_DIRECTORY);
  }
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

// --- Paths that cannot work ---

struct BadPathCase {
  const char* name;
  // An empty source here means the file made by the test; the code below uses "source" in that
  // case.
  std::string source;       // relative to the folder, "" for the good source
  std::string destination;  // relative to the folder
  DWORD error;
};
void PrintTo(const BadPathCase& c, std::ostream* out) { *out << c.name; }

class BadPath : public CopyFileTest, public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(BadPath, FailsWithItsReasonAndCreatesNothing) {
  Make("source", "contents");
  Make("plain_file", "not a folder");
  const auto before = Snapshot(dir_.path());
  const std::string folder = dir_.path().string() + "/";
  const CString source(folder + (GetParam().source.empty() ? "source" : GetParam().source));
  // An empty destination stays empty instead of becoming the folder path.
  const CString destination(GetParam().destination.empty() ? std::string() : folder + GetParam().destination);
  for (bool failIfExists : {true, false}) {
    // Both modes must give the same error, since the failure comes from the path, not from an
    // existing destination.
    EXPECT_EQ(posix_copy::CopyFile(source, destination, failIfExists), GetParam().error);
  }
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

using namespace std::string_literals;
// A 300-character name is longer than the 255-byte name limit of common Linux file systems, and
// plain_file/out asks for a folder that is a regular file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPath,
    // A missing source or folder and a NUL in a path are in the contract test.
    ::testing::Values(BadPathCase{"source_in_missing_folder", "missing/source", "out", ERROR_PATH_NOT_FOUND},
                      BadPathCase{"destination_folder_is_a_file", "", "plain_file/out", ERROR_PATH_NOT_FOUND},
                      BadPathCase{"name_too_long", "", std::string(300, 'n'), ERROR_FILENAME_EXCED_RANGE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyFileTest, EmptyDestinationPathFails) {
  const fs::path source = Make("source", "contents");
  EXPECT_EQ(posix_copy::CopyFile(Text(source), CString(""), true), ERROR_PATH_NOT_FOUND);
}

// --- Attributes ---

class Attributes : public CopyFileTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(Attributes, PermissionBitsAndModificationTimeAreCarriedOver) {
  // A 022 umask would remove group and others write from a new file, so modes 0666 and 0777 show
  // that the bits are set explicitly. The old umask is saved so it can be restored at the end.
  const mode_t outer = umask(022);
  const fs::path source = Make("source", "contents");
  ASSERT_EQ(chmod(source.c_str(), GetParam()), 0);
  // The first time is the access time and the second the modification time, with nanoseconds so
  // that truncation to whole seconds would show.
  const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
  Make("old", "old");

  ASSERT_EQ(Copy(source, dir_ / "new", true), ERROR_SUCCESS);
  ASSERT_EQ(Copy(source, dir_ / "old", false), ERROR_SUCCESS);
  for (const char* name : {"new", "old"}) {
    const struct stat copy = Stat(dir_ / name);
    // The mask keeps the set-user-id, set-group-id and sticky bits on the copy but not in the
    // expected value, so 04755 must come out as 0755 and 02750 as 0750.
    EXPECT_EQ(copy.st_mode & 07777, GetParam() & 0777) << name;
    EXPECT_EQ(copy.st_mtim.tv_sec, times[1].tv_sec) << name;
    EXPECT_EQ(copy.st_mtim.tv_nsec, times[1].tv_nsec) << name;
  }
  umask(outer);
}

// Set-user-id and friends are not handed on to a copy; bits the umask
// (022 here) would take from a new file are still carried over.
INSTANTIATE_TEST_SUITE_P(Modes, Attributes,
                         ::testing::Values(0644, 0600, 0755, 0444, 0640, 04755, 02750, 0666, 0777, 0000),
                         [](const auto& info) { return OctalName(info.param); });

// --- Disk full ---

TEST_F(CopyFileTest, DiskFullLeavesNoPartialFileAndTheOldDestinationWhole) {
  const fs::path source = dir_ / "source";
  // The 1 MiB source is larger than the 256 KiB limit set in the child, so the write fails partway
  // through the copy.
  WritePattern(source, std::uint64_t{1} << 20, 7);
  const fs::path old = dir_ / "old";
  WritePattern(old, 1000, 8);
  const auto oldBefore = StateOf(old);

  for (bool failIfExists : {true, false}) {
    // The first pass copies to a new name; the second replaces the old file.
    const fs::path destination = failIfExists ? dir_ / "new" : old;
    const auto result = RunInChild([&] {
      LimitFileSize(std::uint64_t{256} << 10);
      return posix_copy::CopyFile(Text(source), Text(destination), failIfExists);
    });
    // The result is an optional from the child, so a hang or crash also fails this check.
    EXPECT_EQ(result, ERROR_DISK_FULL);
  }
  EXPECT_FALSE(Exists(dir_ / "new"));
  EXPECT_EQ(StateOf(old), oldBefore);
  ExpectNoTempFiles();
}

// --- A crash in the middle ---

// A replacement's new file is on the disk before it takes the old file's
// name: after a power cut the name holds the old file or the whole new one,
// never one whose blocks were still in the cache. With either kind of
// temporary file.
TEST_F(CopyFileTest, AReplacementIsSyncedBeforeItIsPutInPlace) {
  const fs::path source = Make("source", "new contents");
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    // Each pass runs with one kind of temporary file; afterwards the setting is turned back on so
    // later tests run with unnamed files allowed.
    posix_copy::AllowUnnamedTemporaryFiles(unnamed);
    const fs::path destination = Make("destination", "old");
    std::vector<SyncedFile> syncedAtPublish;
    // The hook runs just before the new file takes the destination name, so it records the files
    // synced by that point.
    posix_copy::SetBeforePublishHook([&](const char*) { syncedAtPublish = SyncedFiles(); });
    const DWORD result = Copy(source, destination, false);
    ClearHook();
    posix_copy::AllowUnnamedTemporaryFiles(true);
    ASSERT_EQ(result, ERROR_SUCCESS);
    const struct stat published = Lstat(destination);
    // The match is by device and inode, because an unnamed temporary file has no name to compare
    // and the published file keeps the inode it was written to.
    EXPECT_TRUE(std::any_of(syncedAtPublish.begin(), syncedAtPublish.end(), [&](const SyncedFile& file) {
      return file.device == published.st_dev && file.inode == published.st_ino;
    })) << "the new file was not synced before it was published";
  }
}

TEST_F(CopyFileTest, KilledReplacementLeavesTheOldOrTheNewFileWhole) {
  const fs::path source = dir_ / "source";
  // A 256 MiB source makes the copy long enough that a kill 5 to 300 ms in lands partway through
  // it.
  WritePattern(source, std::uint64_t{256} << 20, 1);
  const fs::path destination = dir_ / "destination";
  const auto sourceSum = Checksum(source);
  const unsigned seed = std::random_device{}();
  // The seed is printed so that a run whose timing fails can be repeated.
  std::printf("seed=%u\n", seed);
  std::mt19937 random(seed);

  for (int trial = 0; trial < 3; ++trial) {
    WritePattern(destination, std::uint64_t{3} << 20, 100 + trial);
    const auto oldSum = Checksum(destination);
    Child child([&] { return posix_copy::CopyFile(Text(source), Text(destination), false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 300)(random)));
    child.Kill();
    child.Wait();

    const auto now = Checksum(destination);
    // The destination must hold all of the old 3 MiB pattern or the whole source, never a mix or a
    // prefix.
    EXPECT_TRUE(now == oldSum || now == sourceSum) << "trial " << trial;
    EXPECT_EQ(NamesWithoutTemps(dir_.path()), (std::vector<std::string>{"destination", "source"}));
    // A killed copy may leave temporary files behind; they are removed so the next trial starts
    // with only the two names.
    for (const std::string& temp : TempNames(dir_.path())) fs::remove(dir_ / temp);
  }
  EXPECT_EQ(Checksum(source), sourceSum);
}

// --- Races ---

struct LateEntryCase {
  const char* name;
  std::function<void(const fs::path& destination)> make;
};
void PrintTo(const LateEntryCase& c, std::ostream* out) { *out << c.name; }

class LateDestination : public CopyFileTest, public ::testing::WithParamInterface<LateEntryCase> {};

// The destination appears after every check, just before the new file is
// put in place.
TEST_P(LateDestination, IsNeverOverwrittenWhenFailingIfExists) {
  const fs::path source = Make("source", "new contents");
  const fs::path destination = dir_ / "destination";
  posix_copy::SetBeforePublishHook([&](const char*) { GetParam().make(destination); });
  EXPECT_EQ(Copy(source, destination, true), ERROR_FILE_EXISTS);
  ClearHook();

  const EntryState after = StateOf(destination);
  EXPECT_TRUE(after.exists);
  // A dangling symlink has no checksum, so this differs from the source's sum unless a regular
  // file with the new contents took the name.
  EXPECT_NE(after.sum, Checksum(source));
  // Also shows nothing was created at the link's target, "nowhere", which is relative to the
  // folder.
  EXPECT_EQ(NamesWithoutTemps(dir_.path()), (std::vector<std::string>{"destination", "source"}));
  ExpectNoTempFiles();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LateDestination,
    // A file and a folder are in the contract test.
    ::testing::Values(LateEntryCase{"dangling_symlink", [](const fs::path& d) { fs::create_symlink("nowhere", d); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
