// A replacement puts the old file in the desktop's trash, as a trash client
// that is not ours (trash-cli) reads it: listed under its original path,
// brought back byte for byte; on the home's file system and on another one;
// and where no trash can take it, the file is replaced all the same.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>
#include <string>

#include "app/main_dlg.h"
#include "framework/services.h"
#include "platform/posix/copy_file_posix.h"
#include "platform/posix/trash.h"
#include "tests/posix/copy_test_support.h"
#include "tests/support/scripted_window_system.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace copy_test;

namespace {

// What a shell command printed, and whether it succeeded.
struct Output {
  std::string text;
  bool ok = false;
};
Output Run(const std::string& command) {
  Output out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, got);
  out.ok = pclose(pipe) == 0;
  return out;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// XDG_DATA_HOME pointed elsewhere for a while, and back again.
class ScopedDataHome {
 public:
  explicit ScopedDataHome(const fs::path& path) : saved_(std::getenv("XDG_DATA_HOME")) {
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~ScopedDataHome() { setenv("XDG_DATA_HOME", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

fs::path HomeTrash() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Trash"; }

std::string Uid() { return std::to_string(geteuid()); }

// Failures found where gtest cannot report them (in a child), as bits.
enum Finding : std::uint32_t {
  kNotReplaced = 1,
  kNotListed = 2,
  kNotRestored = 4,
  kWrongTrash = 8,
  kBadInfo = 16,
  kSkipped = 1u << 30,
};

std::string Describe(std::uint32_t findings) {
  std::string text;
  for (auto [bit, what] : {std::pair{kNotReplaced, "the new file is not in place"},
                           std::pair{kNotListed, "trash-list does not show the original path"},
                           std::pair{kNotRestored, "trash-restore did not bring back the old bytes"},
                           std::pair{kWrongTrash, "the old file is not (only) in the expected trash"},
                           std::pair{kBadInfo, "the info file is malformed"}}) {
    if (findings & bit) text += std::string(what) + "; ";
  }
  return text;
}

// Replaces folder/name (old contents made here) with a new file, then asks
// trash-cli about it: it must list the old file under its original path in
// the expected trash, and restore it, once the new file is moved aside.
std::uint32_t ReplaceListRestore(const fs::path& folder, const std::string& name, const fs::path& expectedTrash) {
  const fs::path destination = folder / name;
  WritePattern(destination, 70000, 51);
  WritePattern(folder / "source.bin", 90000, 52);
  const auto oldSum = Checksum(destination);
  const auto newSum = Checksum(folder / "source.bin");

  std::uint32_t findings = 0;
  if (posix_copy::CopyFile(Text(folder / "source.bin"), Text(destination), false) != ERROR_SUCCESS ||
      Checksum(destination) != newSum) {
    findings |= kNotReplaced;
  }
  const TrashView trash = ReadTrash(expectedTrash);
  if (trash.entries != std::vector<std::string>{name} || trash.infos != trash.entries || trash.sums.at(0) != oldSum) {
    findings |= kWrongTrash;
  }
  if (expectedTrash != HomeTrash() && !ReadTrash(HomeTrash()).entries.empty()) findings |= kWrongTrash;
  const std::regex infoForm("\\[Trash Info\\]\nPath=[^\n]+\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
  if (!trash.entries.empty() && !std::regex_match(InfoText(expectedTrash, trash.entries[0]), infoForm)) {
    findings |= kBadInfo;
  }

  const Output listed = Run("trash-list 2>&1");
  if (!listed.ok || listed.text.find(" " + destination.string() + "\n") == std::string::npos) {
    findings |= kNotListed;
    std::fprintf(stderr, "trash-list said:\n%s", listed.text.c_str());
  }
  fs::rename(destination, folder / "new.bin");
  const Output restored = Run("cd " + Quoted(folder.string()) + " && echo 0 | trash-restore 2>&1");
  if (!restored.ok || Checksum(destination) != oldSum) {
    findings |= kNotRestored;
    std::fprintf(stderr, "trash-restore said:\n%s", restored.text.c_str());
  }
  return findings;
}

bool HaveTrashCli() { return Run("command -v trash-list && command -v trash-restore").ok; }

// A name that needs every kind of encoding in the info file: spaces, a
// per cent sign, non-ASCII.
const std::string kAwkwardName = "報告 100% (最終).txt";

TEST(Trash, OldFileOnTheHomeFileSystemGoesToTheHomeTrashAndComesBack) {
  if (!HaveTrashCli()) GTEST_SKIP() << "trash-cli is not installed";
  TempDir dir;
  for (const std::string& name : {std::string("plain.txt"), kAwkwardName}) {
    SCOPED_TRACE(name);
    const fs::path folder = dir / ("folder-" + std::to_string(name.size()));
    fs::create_directory(folder);
    // Each case starts from an empty trash of its own.
    const auto findings = RunInChild([&] {
      setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
      return ReplaceListRestore(folder, name, folder / "data/Trash");
    });
    ASSERT_TRUE(findings.has_value());
    EXPECT_EQ(*findings, 0u) << Describe(*findings);
  }
}

// Another file system than the home's: a tmpfs of the test's own. Where
// .Trash at its top is a sticky folder, the trash is .Trash/$uid in it;
// otherwise .Trash-$uid, made by the copy. A .Trash that is a link is never
// followed, whatever it leads to: anyone who can write at the top could
// make one, and choose where this user's old files go.
TEST(Trash, OldFileOnAnotherFileSystemGoesToThatFileSystemsTrash) {
  if (!HaveTrashCli()) GTEST_SKIP() << "trash-cli is not installed";
  struct Case {
    const char* name;
    mode_t sharedTrash;       // 0: no .Trash at the top
    bool sharedTrashIsALink;  // to a folder of that mode beside it
    const char* expected;
  };
  for (const Case& c : {Case{"no_shared_trash", 0, false, ".Trash-"},
                        Case{"sticky_shared_trash", 01777, false, ".Trash/"},
                        Case{"shared_trash_not_sticky", 0777, false, ".Trash-"},
                        Case{"shared_trash_links_to_a_sticky_folder", 01777, true, ".Trash-"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir / "mount");
    const auto findings = RunInChild([&]() -> std::uint32_t {
      if (!MountOwnTmpfs(dir / "mount", "size=8m")) return kSkipped;
      // A home trash of this case's own, which must stay empty.
      setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
      if (c.sharedTrash != 0) {
        const fs::path folder = dir / (c.sharedTrashIsALink ? "mount/lure" : "mount/.Trash");
        mkdir(folder.c_str(), 0700);
        chmod(folder.c_str(), c.sharedTrash);
        if (c.sharedTrashIsALink) fs::create_directory_symlink("lure", dir / "mount/.Trash");
      }
      fs::create_directory(dir / "mount/sub");
      return ReplaceListRestore(dir / "mount/sub", kAwkwardName, dir / "mount" / (c.expected + Uid()));
    });
    ASSERT_TRUE(findings.has_value());
    if (*findings & kSkipped) GTEST_SKIP() << "no mount namespace of our own is allowed here";
    EXPECT_EQ(*findings, 0u) << Describe(*findings);
  }
}

// The Path of a trash at a file system's top starts from there, as the
// layout asks, so that the disk may be mounted elsewhere and still restore.
TEST(Trash, PathInAFileSystemsTrashIsRelativeToItsTop) {
  TempDir dir;
  fs::create_directory(dir / "mount");
  const auto findings = RunInChild([&]() -> std::uint32_t {
    if (!MountOwnTmpfs(dir / "mount", "size=8m")) return kSkipped;
    fs::create_directory(dir / "mount/sub");
    WriteFile(dir / "mount/sub/a b.txt", "old");
    WriteFile(dir / "mount/new", "new");
    if (posix_copy::CopyFile(Text(dir / "mount/new"), Text(dir / "mount/sub/a b.txt"), false) != ERROR_SUCCESS) return kNotReplaced;
    const std::string info = InfoText(dir / "mount" / (".Trash-" + Uid()), "a b.txt");
    return info.find("\nPath=sub/a%20b.txt\n") == std::string::npos ? std::uint32_t{kBadInfo} : 0u;
  });
  ASSERT_TRUE(findings.has_value());
  if (*findings & kSkipped) GTEST_SKIP() << "no mount namespace of our own is allowed here";
  EXPECT_EQ(*findings, 0u) << Describe(*findings);
}

// Where no trash can take the old file, it is replaced all the same:
// nothing is refused, no box differs, and nothing is made in the way's place.
TEST(Trash, WhereNoTrashCanTakeItTheFileIsReplacedInOneStep) {
  struct Case {
    const char* name;
    // Spoils the trash the file would go to; topdir is the tmpfs's top.
    bool (*spoil)(const fs::path& topdir, const fs::path& elsewhere);  // false: cannot be set up here
    bool onOwnFileSystem;
  };
  const Case cases[] = {
      {"home_data_folder_is_a_file",
       [](const fs::path&, const fs::path& elsewhere) {
         WriteFile(elsewhere / "data", "in the way");
         return setenv("XDG_DATA_HOME", (elsewhere / "data").c_str(), 1) == 0;
       },
       false},
      {"top_trash_is_a_file",
       [](const fs::path& top, const fs::path&) {
         WriteFile(top / (".Trash-" + Uid()), "in the way");
         return true;
       },
       true},
      {"top_trash_is_a_link",
       [](const fs::path& top, const fs::path&) {
         // On the same file system, so that only the link itself is wrong.
         fs::create_directory(top / "lure");
         fs::create_directory_symlink(top / "lure", top / (".Trash-" + Uid()));
         return true;
       },
       true},
      {"top_trash_belongs_to_another_user",
       [](const fs::path& top, const fs::path&) {
         mkdir((top / (".Trash-" + Uid())).c_str(), 0700);
         // Anyone but us; inside a user namespace only the mapped ids exist.
         return chown((top / (".Trash-" + Uid())).c_str(), geteuid() + 1, static_cast<gid_t>(-1)) == 0;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir / "mount");
    fs::create_directories(dir / "elsewhere");
    const auto findings = RunInChild([&]() -> std::uint32_t {
      if (c.onOwnFileSystem && !MountOwnTmpfs(dir / "mount", "size=8m")) return kSkipped;
      if (!c.spoil(dir / "mount", dir / "elsewhere")) return kSkipped;
      const auto spoiled = Snapshot(dir.path(), {dir / "mount/old.txt", dir / "mount/new.bin"});
      WriteFile(dir / "mount/old.txt", "old");
      WriteFile(dir / "mount/new.bin", "new");
      std::uint32_t findings = 0;
      if (posix_copy::CopyFile(Text(dir / "mount/new.bin"), Text(dir / "mount/old.txt"), false) != ERROR_SUCCESS ||
          ReadFile(dir / "mount/old.txt") != "new") {
        findings |= kNotReplaced;
      }
      if (Snapshot(dir.path(), {dir / "mount/old.txt", dir / "mount/new.bin"}) != spoiled) findings |= kWrongTrash;
      return findings;
    });
    ASSERT_TRUE(findings.has_value());
    if (*findings & kSkipped) GTEST_SKIP() << "no mount namespace of our own is allowed here";
    EXPECT_EQ(*findings, 0u) << Describe(*findings);
  }
}

// A name too long to take ".trashinfo" is shortened for the trash, never
// inside a character, and the info file still names the whole original.
TEST(Trash, ALongNameIsShortenedInTheTrashButNotInItsInfo) {
  TempDir dir;
  ScopedDataHome dataHome(dir / "data");
  std::string name = "a";
  while (name.size() + 3 <= 250) name += "名";  // three bytes each
  name += ".txt";
  WriteFile(dir / name, "old");
  WriteFile(dir / "new.bin", "new");
  ASSERT_EQ(posix_copy::CopyFile(Text(dir / "new.bin"), Text(dir / name), false), ERROR_SUCCESS);
  const TrashView trash = ReadTrash(dir / "data/Trash");
  ASSERT_EQ(trash.entries.size(), 1u);
  const std::string& entry = trash.entries[0];
  EXPECT_LE(entry.size() + std::string(".trashinfo").size(), 255u);
  EXPECT_EQ(name.compare(0, entry.size(), entry), 0);
  EXPECT_EQ((entry.size() - 1) % 3, 0u) << "cut inside a character";
  EXPECT_EQ(ReadFile(dir / "data/Trash/files" / entry), "old");
  const std::string info = InfoText(dir / "data/Trash", entry);
  EXPECT_NE(info.find("%E5%90%8D.txt\n"), std::string::npos) << info;
}

// The info file names the folder where it really is, also when the copy
// was told a path through a link to it.
TEST(Trash, PathNamesTheFolderWhereItReallyIs) {
  TempDir dir;
  ScopedDataHome dataHome(dir / "data");
  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "link");
  WriteFile(dir / "real/doc.txt", "old");
  WriteFile(dir / "new.bin", "new");
  ASSERT_EQ(posix_copy::CopyFile(Text(dir / "new.bin"), Text(dir / "link/doc.txt"), false), ERROR_SUCCESS);
  EXPECT_NE(InfoText(dir / "data/Trash", "doc.txt").find("\nPath=" + (dir / "real/doc.txt").string() + "\n"),
            std::string::npos);
}

// Two files of one run meet on the same name: the question comes as for
// any existing file, and both old versions are kept, under names of their
// own. Also where the info file is made by name (no unnamed files on the
// file system), where only its exclusive create keeps the second from
// taking over the first's.
TEST(Trash, TwoReplacementsOfOneNameInARunKeepBothOldVersions) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "info file written unnamed" : "info file made by name");
    const UnnamedTemporaryFiles kind(unnamed);
    TempDir dir;
    ScopedDataHome dataHome(dir / "data");
    fs::create_directory(dir / "out");
    WritePattern(dir / "out/a.txt", 3000, 61);
    WritePattern(dir / "a.first", 4000, 62);
    WritePattern(dir / "a.second", 5000, 63);
    const auto original = Checksum(dir / "out/a.txt");
    const auto first = Checksum(dir / "a.first");

    ScriptedWindowSystem ws;
    CMainDlg dlg;
    ws.Open(dlg);
    ws.Type(dlg, IDC_EXT_EDIT, "txt");
    dlg.m_strExtInput = "txt";
    ws.Control(dlg, IDC_FILE_LIST).items = {Text(dir / "a.first"), Text(dir / "a.second")};
    dlg.m_strDestDir = Text(dir / "out");
    for (const int answer : {IDYES, IDOK, IDYES, IDOK}) ws.AnswerMessageBox(answer);
    dlg.RunConversion();

    const CString question(u8"すでにファイルa.txtがディレクトリ内に存在します。\n 上書きしますか？");
    const CString done(u8"ファイルaの変換が完了しました。");
    EXPECT_EQ(ws.MessageBoxTexts(), (std::vector<CString>{question, done, question, done}));
    EXPECT_EQ(Checksum(dir / "out/a.txt"), Checksum(dir / "a.second"));
    const TrashView trash = ReadTrash(HomeTrash());
    std::vector<std::string> mine;
    std::vector<std::uint64_t> sums;
    for (std::size_t i = 0; i < trash.entries.size(); ++i) {
      if (InfoText(HomeTrash(), trash.entries[i]).find("\nPath=" + (dir / "out/a.txt").string() + "\n") ==
          std::string::npos) {
        continue;
      }
      mine.push_back(trash.entries[i]);
      sums.push_back(trash.sums[i]);
    }
    ASSERT_EQ(mine.size(), 2u) << "old versions whose info names their place, of " << trash.entries.size()
                               << " in the trash, " << trash.entriesWithoutInfo.size() << " of them without info";
    EXPECT_NE(mine[0], mine[1]);
    EXPECT_EQ(std::set<std::uint64_t>(sums.begin(), sums.end()), (std::set<std::uint64_t>{*original, *first}));
    EXPECT_TRUE(trash.infosWithoutEntry.empty());
    EXPECT_TRUE(trash.entriesWithoutInfo.empty());
  }
}

// A replacement killed between its steps: the destination is the old file,
// whole; an info file the killed one left without its entry is taken over
// by the next replacement of that file, which then completes the pair.
TEST(Trash, ReplacementKilledBetweenItsStepsLeavesTheOldFileAndNoLastingOrphan) {
  struct Case {
    const char* name;
    posix_trash::Step step;
    std::size_t orphansLeft;
  };
  for (const Case& c : {Case{"after_the_info_file", posix_trash::Step::kInfoWritten, 1},
                        Case{"after_the_link", posix_trash::Step::kLinked, 0}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedDataHome dataHome(dir / "data");
    WritePattern(dir / "doc.txt", 6000, 71);
    WritePattern(dir / "new.bin", 7000, 72);
    const auto oldSum = Checksum(dir / "doc.txt");
    const auto killed = RunInChild([&] {
      posix_trash::SetStepHook([&](posix_trash::Step step) {
        if (step == c.step) raise(SIGKILL);
      });
      return posix_copy::CopyFile(Text(dir / "new.bin"), Text(dir / "doc.txt"), false);
    });
    EXPECT_FALSE(killed.has_value());
    EXPECT_EQ(Checksum(dir / "doc.txt"), oldSum);
    TrashView trash = ReadTrash(dir / "data/Trash");
    EXPECT_EQ(trash.infosWithoutEntry.size(), c.orphansLeft);
    EXPECT_TRUE(trash.entriesWithoutInfo.empty());

    ASSERT_EQ(posix_copy::CopyFile(Text(dir / "new.bin"), Text(dir / "doc.txt"), false), ERROR_SUCCESS);
    EXPECT_EQ(Checksum(dir / "doc.txt"), Checksum(dir / "new.bin"));
    trash = ReadTrash(dir / "data/Trash");
    EXPECT_TRUE(trash.infosWithoutEntry.empty());
    EXPECT_TRUE(trash.entriesWithoutInfo.empty());
    ASSERT_FALSE(trash.sums.empty());
    for (const std::uint64_t sum : trash.sums) EXPECT_EQ(sum, *oldSum);
  }
}

// The rename that would put the new file in place fails after the old one
// went to the trash: the old file stays where it was, and the trash gives it
// up again, entry and info file.
TEST(Trash, ReplacementFailingAtItsLastStepTakesItsTrashEntryBack) {
  TempDir dir;
  ScopedDataHome dataHome(dir / "data");
  fs::create_directory(dir / "out");
  WriteFile(dir / "out/doc.txt", "old");
  WriteFile(dir / "new.bin", "new");
  posix_trash::SetStepHook([&](posix_trash::Step step) {
    if (step != posix_trash::Step::kLinked) return;
    for (const std::string& temp : TempNames(dir / "out")) fs::remove(dir / "out" / temp);
  });
  EXPECT_NE(posix_copy::CopyFile(Text(dir / "new.bin"), Text(dir / "out/doc.txt"), false), ERROR_SUCCESS);
  posix_trash::SetStepHook(nullptr);
  EXPECT_EQ(ReadFile(dir / "out/doc.txt"), "old");
  const TrashView trash = ReadTrash(dir / "data/Trash");
  EXPECT_TRUE(trash.entries.empty());
  EXPECT_TRUE(trash.infos.empty());
}

// An info file another program is still writing (it holds it locked), or
// one of another path, is never taken over.
TEST(Trash, InfoFilesOfOthersAreNeverTakenOver) {
  for (const bool samePathButLocked : {false, true}) {
    SCOPED_TRACE(samePathButLocked ? "same path, locked" : "another path");
    TempDir dir;
    ScopedDataHome dataHome(dir / "data");
    fs::create_directories(dir / "data/Trash/info");
    const fs::path path = samePathButLocked ? dir / "doc.txt" : dir / "other.txt";
    const std::string theirs = "[Trash Info]\nPath=" + path.string() + "\nDeletionDate=2020-01-01T00:00:00\n";
    WriteFile(dir / "data/Trash/info/doc.txt.trashinfo", theirs);
    const int held = open((dir / "data/Trash/info/doc.txt.trashinfo").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    if (samePathButLocked) {
      ASSERT_EQ(flock(held, LOCK_EX), 0);
    }
    WriteFile(dir / "doc.txt", "old");
    WriteFile(dir / "new.bin", "new");
    ASSERT_EQ(posix_copy::CopyFile(Text(dir / "new.bin"), Text(dir / "doc.txt"), false), ERROR_SUCCESS);
    close(held);
    EXPECT_EQ(ReadFile(dir / "data/Trash/info/doc.txt.trashinfo"), theirs);
    EXPECT_EQ(ReadTrash(dir / "data/Trash").entries, std::vector<std::string>{"doc.txt.2"});
    EXPECT_EQ(ReadFile(dir / "data/Trash/files/doc.txt.2"), "old");
  }
}

// An empty info file without its entry, left by a program that ended
// before writing it, is taken over once it is a minute old; a fresh one may
// still be being written, and is left alone.
TEST(Trash, EmptyInfoFilesAreTakenOverOnlyOnceOld) {
  struct Case {
    const char* name;
    int ageSeconds;
    const char* entry;  // the old file's name in the trash
  };
  for (const Case& c : {Case{"fresh", 0, "doc.txt.2"}, Case{"two_minutes_old", 120, "doc.txt"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedDataHome dataHome(dir / "data");
    fs::create_directories(dir / "data/Trash/info");
    const fs::path empty = dir / "data/Trash/info/doc.txt.trashinfo";
    WriteFile(empty, "");
    const timespec then[2] = {{time(nullptr) - c.ageSeconds, 0}, {time(nullptr) - c.ageSeconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, empty.c_str(), then, 0), 0);
    WriteFile(dir / "doc.txt", "old");
    WriteFile(dir / "new.bin", "new");
    ASSERT_EQ(posix_copy::CopyFile(Text(dir / "new.bin"), Text(dir / "doc.txt"), false), ERROR_SUCCESS);
    EXPECT_EQ(ReadTrash(dir / "data/Trash").entries, std::vector<std::string>{c.entry});
    EXPECT_EQ(ReadFile(dir / "data/Trash/files" / c.entry), "old");
    EXPECT_NE(InfoText(dir / "data/Trash", c.entry).find("\nPath=" + (dir / "doc.txt").string() + "\n"),
              std::string::npos);
  }
}

}  // namespace
