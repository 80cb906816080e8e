// Cancelling the copy through its progress report, and the sweep of the
// temporary files that killed copies leave, against real files.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "framework/services.h"
#include "platform/posix/copy_file_posix.h"
#include "tests/posix/copy_test_support.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace copy_test;

namespace {

unsigned Seed() {
  static const unsigned seed = [] {
    const char* given = std::getenv("TOLVANE_CAMPAIGN_SEED");
    const unsigned value = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("TOLVANE_CAMPAIGN_SEED=%u\n", value);
    return value;
  }();
  return seed;
}

// Answers every report, records them, and says stop at the stopAt-th
// (never, at 0), after a pause that moves the moment about.
class ScriptedProgress : public CopyProgress {
 public:
  explicit ScriptedProgress(int stopAt = 0, std::chrono::microseconds pause = {}) : stopAt_(stopAt), pause_(pause) {}
  bool OnProgress(std::uint64_t done, std::uint64_t total) override {
    reports.push_back({done, total});
    if (pause_.count() > 0) std::this_thread::sleep_for(pause_);
    return stopAt_ == 0 || static_cast<int>(reports.size()) < stopAt_;
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;

 private:
  int stopAt_;
  std::chrono::microseconds pause_;
};

constexpr std::uint64_t kLarge = std::uint64_t{96} << 20;

TEST(CopyProgressReport, CountsUpToTheSizeInSeveralStepsAndEndsWhole) {
  TempDir dir;
  WritePattern(dir / "big.bin", kLarge, 3);
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replacing" : "new name");
    if (replace) WritePattern(dir / "out.bin", 1000, 4);
    ScriptedProgress progress;
    ASSERT_EQ(posix_copy::CopyFile(Text(dir / "big.bin"), Text(dir / "out.bin"), !replace, &progress), ERROR_SUCCESS);
    ASSERT_GE(progress.reports.size(), 2u);
    // The size comes first, before any byte moves.
    EXPECT_EQ(progress.reports.front(), std::make_pair(std::uint64_t{0}, kLarge));
    std::uint64_t before = 0;
    for (std::size_t i = 1; i < progress.reports.size(); ++i) {
      const auto [done, total] = progress.reports[i];
      EXPECT_EQ(total, kLarge);
      EXPECT_GT(done, before);
      before = done;
    }
    EXPECT_EQ(before, kLarge);
    EXPECT_EQ(Checksum(dir / "out.bin"), Checksum(dir / "big.bin"));
  }
}

TEST(CopyProgressReport, AnEmptyFileIsCopiedWithoutAReportToStopIt) {
  TempDir dir;
  WriteFile(dir / "empty", "");
  ScriptedProgress progress(1);
  EXPECT_EQ(posix_copy::CopyFile(Text(dir / "empty"), Text(dir / "copy"), true, &progress), ERROR_SUCCESS);
  EXPECT_TRUE(Exists(dir / "copy"));
}

// Cancels copies at random reports, with random pauses, and checks each one:
// the destination absent or its old contents whole, no temporary file, the
// source unchanged.
TEST(CopyCancel, CancelledAtRandomMomentsLeavesEverythingAsItWas) {
  std::mt19937 random(Seed());
  TempDir dir;
  const fs::path source = dir / "source.bin";
  const fs::path destination = dir / "destination.txt";
  WritePattern(source, kLarge, 7);
  const auto sourceSum = Checksum(source);
  int cancels = 0;
  for (const bool named : {false, true}) {
    const UnnamedTemporaryFiles unnamed(!named);
    for (const bool replace : {false, true}) {
      SCOPED_TRACE(std::string(replace ? "replacing" : "new name") + (named ? ", named temporary file" : ""));
      fs::remove(destination);
      ScriptedProgress counting;
      if (replace) WritePattern(destination, 5000, 1);
      ASSERT_EQ(posix_copy::CopyFile(Text(source), Text(destination), !replace, &counting), ERROR_SUCCESS);
      const int reports = static_cast<int>(counting.reports.size());
      std::uniform_int_distribution<int> stopAt(1, reports);
      std::uniform_int_distribution<int> pause(0, 3000);
      // A step's size follows the disk's pace, so a round may end before
      // its report comes: that copy must then be whole.
      int cancelsHere = 0;
      for (int round = 0; cancelsHere < 15 && round < 40; ++round) {
        fs::remove(destination);
        std::optional<std::uint64_t> oldSum;
        if (replace) {
          WritePattern(destination, 1 + static_cast<std::uint64_t>(round) * 4096, 100 + static_cast<std::uint64_t>(round));
          oldSum = Checksum(destination);
        }
        const int at = stopAt(random);
        ScriptedProgress progress(at, std::chrono::microseconds(pause(random)));
        const DWORD result = posix_copy::CopyFile(Text(source), Text(destination), !replace, &progress);
        const std::string moment = "round " + std::to_string(round) + ", report " + std::to_string(at) + " of " +
                                   std::to_string(reports);
        if (result == ERROR_SUCCESS && static_cast<int>(progress.reports.size()) < at) {
          EXPECT_EQ(Checksum(destination), sourceSum) << moment;
          continue;
        }
        ASSERT_EQ(result, ERROR_REQUEST_ABORTED) << moment;
        ++cancelsHere;
        EXPECT_EQ(static_cast<int>(progress.reports.size()), at) << moment << ": reports after the cancel";
        if (replace) {
          EXPECT_EQ(Checksum(destination), oldSum) << moment;
        } else {
          EXPECT_FALSE(Exists(destination)) << moment;
        }
        const std::vector<std::string> expected =
            replace ? std::vector<std::string>{"destination.txt", "source.bin"} : std::vector<std::string>{"source.bin"};
        EXPECT_EQ(Names(dir.path()), expected) << moment;
        EXPECT_EQ(Checksum(source), sourceSum) << moment;
        ++cancels;
      }
    }
  }
  EXPECT_GE(cancels, 50);
}

// --- The sweep ---

// A copy into folder in a child process that stops at its first progress
// report, leaving its temporary file named in folder, until it is killed.
class StuckCopy {
 public:
  StuckCopy(const fs::path& source, const fs::path& destination, bool replace)
      : child_([source, destination, replace] {
          posix_copy::AllowUnnamedTemporaryFiles(false);
          struct Stuck : CopyProgress {
            bool OnProgress(std::uint64_t, std::uint64_t) override {
              for (;;) pause();
            }
          } stuck;
          return posix_copy::CopyFile(Text(source), Text(destination), !replace, &stuck);
        }) {}
  // The temporary file's name once it is there.
  std::string WaitForTemp(const fs::path& folder) {
    for (int i = 0; i < 1000; ++i) {
      const std::vector<std::string> temps = TempNames(folder);
      if (!temps.empty()) return temps.front();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the stuck copy made no temporary file";
    return {};
  }
  void Kill() {
    child_.Kill();
    child_.Wait();
  }

 private:
  Child child_;
};

// The next copy into the folder runs in a fresh process, as the next start
// of the program does.
DWORD CopyInChild(const fs::path& source, const fs::path& destination) {
  return RunInChild([&] { return posix_copy::CopyFile(Text(source), Text(destination), true); }).value_or(0xFFFF);
}

TEST(CopySweep, RemovesTheLeftoverOfAKilledCopyAndKeepsTheOneARunningCopyHolds) {
  TempDir dir;
  fs::create_directory(dir / "out");
  WritePattern(dir / "big.bin", std::uint64_t{4} << 20, 5);
  WriteFile(dir / "small.txt", "small");

  // The running copy is there first, so the killed one's sweep meets it too.
  StuckCopy running(dir / "big.bin", dir / "out/running.txt", true);
  const std::string held = running.WaitForTemp(dir / "out");
  StuckCopy killed(dir / "big.bin", dir / "out/killed.txt", false);
  for (int i = 0; i < 1000 && TempNames(dir / "out").size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  killed.Kill();
  ASSERT_EQ(TempNames(dir / "out").size(), 2u);

  EXPECT_EQ(CopyInChild(dir / "small.txt", dir / "out/next.txt"), ERROR_SUCCESS);
  EXPECT_EQ(TempNames(dir / "out"), std::vector<std::string>{held});
  EXPECT_EQ(NamesWithoutTemps(dir / "out"), std::vector<std::string>{"next.txt"});

  running.Kill();
  EXPECT_EQ(CopyInChild(dir / "small.txt", dir / "out/after.txt"), ERROR_SUCCESS);
  EXPECT_EQ(TempNames(dir / "out"), std::vector<std::string>{});
}

// The named temporary file is closed before it is renamed into place; a
// sweep in that moment must still find it locked.
TEST(CopySweep, NeverTakesTheFileOfACopyAboutToPutItInPlace) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  WriteFile(dir / "b.txt", "b");
  const UnnamedTemporaryFiles named(false);
  DWORD sweepingCopy = 0xFFFF;
  posix_copy::SetBeforePublishHook([&](const char*) {
    EXPECT_EQ(TempNames(dir.path()).size(), 1u);
    // "./" makes the folder new to the sweep's memory, which the child
    // shares with this process up to the fork.
    sweepingCopy = RunInChild([&] {
                     posix_copy::SetBeforePublishHook(nullptr);
                     return posix_copy::CopyFile(Text(dir / "b.txt"), Text(dir / "." / "b.copy"), true);
                   }).value_or(0xFFFF);
  });
  EXPECT_EQ(posix_copy::CopyFile(Text(dir / "a.txt"), Text(dir / "a.copy"), false), ERROR_SUCCESS);
  posix_copy::SetBeforePublishHook(nullptr);
  EXPECT_EQ(sweepingCopy, ERROR_SUCCESS);
  EXPECT_EQ(ReadFile(dir / "a.copy"), "a");
  EXPECT_EQ(TempNames(dir.path()), std::vector<std::string>{});
}

// One end of a pipe between this process and a child: a byte at a time,
// each wait bounded.
bool Send(int fd, char what) { return write(fd, &what, 1) == 1; }
bool Receive(int fd, char expected) {
  pollfd wait{fd, POLLIN, 0};
  char got = 0;
  return poll(&wait, 1, 10000) == 1 && read(fd, &got, 1) == 1 && got == expected;
}

// Another copy's sweep can lock a new named temporary file in the moment
// between its creation and its own copy's lock, and then removes it: the
// copy must take another name, not go on with one that is about to vanish.
TEST(CopySweep, ACopyWhoseNewFileASweepTookTakesAnotherName) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  const UnnamedTemporaryFiles named(false);
  int toSweeper[2], fromSweeper[2];
  ASSERT_EQ(pipe(toSweeper), 0);
  ASSERT_EQ(pipe(fromSweeper), 0);
  // The sweep's own steps, in a second process: lock the leftover it found,
  // then remove it if it is still the file it locked.
  Child sweeper([&]() -> std::uint32_t {
    char name[256] = {};
    std::size_t length = 0;
    while (length + 1 < sizeof name && read(toSweeper[0], name + length, 1) == 1 && name[length] != '\n') ++length;
    name[length] = '\0';
    const int fd = open((dir / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
    Send(fromSweeper[1], 'l');
    if (!Receive(toSweeper[0], 'g')) return 2;
    struct stat opened {}, still {};
    if (fstat(fd, &opened) == 0 && stat((dir / name).c_str(), &still) == 0 && opened.st_ino == still.st_ino) {
      unlink((dir / name).c_str());
    }
    Send(fromSweeper[1], 'd');
    return 0;
  });
  bool swept = false;
  posix_copy::SetTemporaryCreatedHook([&](const char* name) {
    if (swept) return;
    swept = true;
    const std::string line = std::string(name) + "\n";
    ASSERT_EQ(write(toSweeper[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ASSERT_TRUE(Receive(fromSweeper[0], 'l'));
  });
  // The sweep removes the file it holds only now, after every check of the copy.
  posix_copy::SetBeforePublishHook([&](const char*) {
    Send(toSweeper[1], 'g');
    EXPECT_TRUE(Receive(fromSweeper[0], 'd'));
  });
  const DWORD result = posix_copy::CopyFile(Text(dir / "a.txt"), Text(dir / "a.copy"), true);
  posix_copy::SetTemporaryCreatedHook(nullptr);
  posix_copy::SetBeforePublishHook(nullptr);
  EXPECT_EQ(sweeper.Wait(), 0u);
  for (int fd : {toSweeper[0], toSweeper[1], fromSweeper[0], fromSweeper[1]}) close(fd);
  EXPECT_TRUE(swept);
  EXPECT_EQ(result, ERROR_SUCCESS);
  EXPECT_EQ(ReadFile(dir / "a.copy"), "a");
  EXPECT_EQ(TempNames(dir.path()), std::vector<std::string>{});
}

TEST(CopySweep, LeavesEveryOtherFileAlone) {
  TempDir dir;
  fs::create_directory(dir / "out");
  WriteFile(dir / "small.txt", "small");
  WriteFile(dir / "users.txt", "the user's own file");
  const fs::path out = dir / "out";
  WriteFile(out / ".tolvane-AAAAA.tmp", "five letters");
  WriteFile(out / ".tolvane-AAAAAAA.tmp", "seven letters");
  WriteFile(out / ".tolvane-AA-AAA.tmp", "not a letter");
  WriteFile(out / "tolvane-AAAAAA.tmp", "not hidden");
  WriteFile(out / ".tolvane-AAAAAA.tmp.bak", "another ending");
  WriteFile(out / ".other-AAAAAA.tmp", "another program's");
  fs::create_directory(out / ".tolvane-DDDDDD.tmp");
  fs::create_symlink(dir / "users.txt", out / ".tolvane-SSSSSS.tmp");
  fs::create_hard_link(dir / "users.txt", out / ".tolvane-HHHHHH.tmp");
  std::vector<std::string> kept = Names(out);
  if (geteuid() == 0) {
    WriteFile(out / ".tolvane-OOOOOO.tmp", "another user's");
    ASSERT_EQ(chown((out / ".tolvane-OOOOOO.tmp").c_str(), 65534, 65534), 0);
    kept = Names(out);
  }
  WriteFile(out / ".tolvane-LLLLLL.tmp", "a killed copy's leftover");

  EXPECT_EQ(CopyInChild(dir / "small.txt", out / "next.txt"), ERROR_SUCCESS);
  kept.push_back("next.txt");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(out), kept);
  EXPECT_EQ(ReadFile(dir / "users.txt"), "the user's own file");
}

}  // namespace
