// Copies killed at random moments: a child process copying a large file is
// ended with TerminateProcess before, during and after its copy. Whatever
// the moment, the destination is absent, the old file whole or the new file
// whole, and anything else left is recognisably the copy's own leftover.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

std::wstring ChildProgram() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"win32_copy_child.exe";
}

class ChildCopy {
 public:
  // moment and event: see copy_child.cpp; empty for a copy left alone.
  ChildCopy(const std::wstring& source, const std::wstring& destination, bool replace,
            const std::wstring& moment = L"", const std::wstring& event = L"") {
    std::wstring command = L"\"" + ChildProgram() + L"\" \"" + source + L"\" \"" + destination + L"\" " +
                           (replace ? L"replace" : L"new");
    if (!moment.empty()) command += L" " + moment + L" " + event;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_);
  }
  ~ChildCopy() {
    if (!started_) return;
    Kill();
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  ChildCopy(const ChildCopy&) = delete;
  ChildCopy& operator=(const ChildCopy&) = delete;

  bool started() const { return started_ != FALSE; }
  void Kill() {
    TerminateProcess(info_.hProcess, 255);
    WaitForSingleObject(info_.hProcess, 60000);
  }
  // The child's exit code once it ended by itself; nullopt when it hung.
  std::optional<DWORD> Wait() {
    if (WaitForSingleObject(info_.hProcess, 60000) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  BOOL started_ = FALSE;
  PROCESS_INFORMATION info_{};
};

unsigned Seed() {
  const char* given = std::getenv("TOLVANE_CRASH_SEED");
  return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
}

class CrashTrials : public ::testing::TestWithParam<bool> {};

TEST_P(CrashTrials, KilledCopyLeavesTheDestinationAbsentOldOrNewNeverPartial) {
  const bool replace = GetParam();
  const unsigned seed = Seed();
  std::printf("seed=%u (TOLVANE_CRASH_SEED repeats it)\n", seed);
  std::mt19937 random(seed);

  Folder dir;
  const std::wstring source = dir / L"source.bin";
  const std::wstring destination = dir / L"destination.txt";
  ASSERT_TRUE(WritePattern(source, std::uint64_t{48} << 20, 11));
  const FileState sourceBefore = StateOf(source);

  // How long one whole run of the child takes here, start-up included, so
  // that the kills land all over it: before the copy starts, while it
  // streams, flushes and moves, and after it is done.
  // A replacement is timed as a replacement: it flushes, and sends the old
  // file to the Recycle Bin, which a new file does not.
  if (replace) {
    ASSERT_TRUE(WritePattern(destination, std::uint64_t{1} << 20, 999));
  }
  const auto start = std::chrono::steady_clock::now();
  {
    ChildCopy child(source, destination, replace);
    ASSERT_TRUE(child.started()) << "cannot start " << Narrow(ChildProgram());
    ASSERT_EQ(child.Wait(), std::optional<DWORD>(ERROR_SUCCESS));
  }
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::uniform_int_distribution<long long> delay(0, took.count() * 3 / 2 + 1000);

  // At a random moment the kill mostly lands while bytes move; the other
  // moments make sure that every run also kills at the publishing step
  // (the old file, or none, is whole) and after it (the new one is).
  const wchar_t* const kMoments[] = {L"", L"before-publishing", L"while-publishing", L"when-done"};
  constexpr int kTrials = 16;
  int absent = 0, old = 0, complete = 0, leftovers = 0, heldBeforePublishing = 0, heldWhenDone = 0;
  int emptyMoments = 0, inBin = 0;
  const std::wstring secondName = destination + L".tolvane-new";
  for (int trial = 0; trial < kTrials; ++trial) {
    SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(destination.c_str());
    std::optional<std::uint64_t> oldSum;
    if (replace) {
      ASSERT_TRUE(WritePattern(destination, std::uint64_t{1} << 20, 1000 + static_cast<std::uint64_t>(trial)));
      oldSum = Checksum(destination);
    }
    {
      const std::wstring moment = kMoments[trial % 4];
      const std::wstring eventName =
          L"Local\\tolvane-crash-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(trial);
      HANDLE event = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
      ASSERT_NE(event, nullptr);
      ChildCopy child(source, destination, replace, moment, eventName);
      ASSERT_TRUE(child.started());
      if (moment.empty()) {
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
      } else {
        EXPECT_EQ(WaitForSingleObject(event, 60000), WAIT_OBJECT_0) << "trial " << trial;
      }
      if (moment == L"while-publishing") {
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300)(random)));
      }
      child.Kill();
      CloseHandle(event);
      heldBeforePublishing += moment == L"before-publishing";
      heldWhenDone += moment == L"when-done";
    }
    const std::optional<std::uint64_t> now = Checksum(destination);
    const bool isAbsent = !Exists(destination);
    // Killed while the old file was in the Recycle Bin and the new one not
    // yet in place: the new one is whole under its second name.
    const bool hasSecondName = Exists(secondName);
    absent += isAbsent;
    old += !isAbsent && now == oldSum;
    complete += now == sourceBefore.sum;
    emptyMoments += isAbsent && hasSecondName;
    if (replace) {
      EXPECT_TRUE(now == oldSum || now == sourceBefore.sum || (isAbsent && hasSecondName))
          << "trial " << trial << ": neither old nor new";
    } else {
      EXPECT_TRUE(isAbsent || now == sourceBefore.sum) << "trial " << trial << ": a partial new file";
    }
    if (hasSecondName) {
      EXPECT_EQ(Checksum(secondName), sourceBefore.sum) << "trial " << trial;
    }
    // When the old file is gone from its place, it is in the Recycle Bin,
    // whole (read where Wine keeps it).
    if (replace && now != oldSum && !WineTrash().empty()) {
      const Recycled recycled = RecycledFrom(dir);
      const bool kept = std::count(recycled.sums.begin(), recycled.sums.end(), *oldSum) == 1;
      EXPECT_TRUE(kept) << "trial " << trial;
      EXPECT_EQ(recycled.withoutInfo, 0) << "trial " << trial;
      inBin += kept && now == sourceBefore.sum;
    }
    std::vector<std::wstring> expected{L"source.bin"};
    if (!isAbsent) expected.insert(expected.begin(), L"destination.txt");
    if (hasSecondName) expected.insert(expected.begin() + (isAbsent ? 0 : 1), L"destination.txt.tolvane-new");
    EXPECT_EQ(NamesWithoutTemps(dir.path()), expected) << "trial " << trial;
    RemoveFile(secondName);
    leftovers += RemoveTemps(dir.path());
  }
  EXPECT_EQ(StateOf(source), sourceBefore);
  std::printf(
      "crash trials (%s): %d -> absent=%d old=%d new=%d (old one in the Recycle Bin: %d) "
      "killed_while_the_name_was_empty=%d recognisable_leftovers_removed=%d (one copy: %lld ms;"
      " killed just before publishing: %d, after the copy: %d)\n",
      replace ? "replacement" : "new file", kTrials, absent, old, complete, inBin, emptyMoments, leftovers,
      static_cast<long long>(took.count() / 1000), heldBeforePublishing, heldWhenDone);
  // Each of the two whole states is seen in every run.
  EXPECT_GE(replace ? old : absent, heldBeforePublishing);
  EXPECT_GE(complete, heldWhenDone);
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashTrials, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "replacing" : "new_file"; });

}  // namespace
