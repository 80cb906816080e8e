// The Windows copy weighed against the platform's own CopyFileW on the same
// large file, each new and replacing, run under Wine or on Windows:
//
//   win32_copy_bench [FOLDER] [MiB]     (default: the temporary folder, 1024 MiB)
//
// Prints the median of five interleaved rounds per line, in MiB/s.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/api/copy_file_api.h"

namespace {

bool MakeSource(const std::wstring& path, std::uint64_t size) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<std::uint64_t> words((std::size_t{1} << 20) / 8);
  std::uint64_t state = 88172645463325252ULL;
  bool ok = true;
  for (std::uint64_t left = size; ok && left > 0; left -= std::min<std::uint64_t>(left, std::uint64_t{1} << 20)) {
    for (auto& word : words) word = (state ^= state << 13, state ^= state >> 7, state ^= state << 17);
    const DWORD count = static_cast<DWORD>(std::min<std::uint64_t>(left, std::uint64_t{1} << 20));
    DWORD written = 0;
    ok = WriteFile(file, words.data(), count, &written, nullptr) && written == count;
  }
  CloseHandle(file);
  return ok;
}

double Seconds(const std::function<bool()>& run) {
  const auto start = std::chrono::steady_clock::now();
  if (!run()) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  std::wstring folder = argc > 1 ? std::wstring(argv[1]) + L"\\" : std::wstring(temp);
  const std::uint64_t mib = argc > 2 ? std::wcstoull(argv[2], nullptr, 10) : 1024;
  const std::wstring source = folder + L"tolvane-bench-source.bin";
  const std::wstring destination = folder + L"tolvane-bench-destination.bin";
  if (!MakeSource(source, mib << 20)) {
    std::fprintf(stderr, "cannot write %llu MiB into the folder\n", static_cast<unsigned long long>(mib));
    return 1;
  }
  // Every run starts with both files on the disk: an old destination still
  // waiting in the cache to be written would make whichever copy keeps it
  // longest wait for the disk, on the host's page cache under Wine.
  const auto settle = [&] {
    for (const std::wstring& path : {source, destination}) {
      HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) continue;
      FlushFileBuffers(file);
      CloseHandle(file);
    }
  };
  const auto remove = [&] {
    DeleteFileW(destination.c_str());
    settle();
  };
  const auto keep = [&] {
    if (GetFileAttributesW(destination.c_str()) == INVALID_FILE_ATTRIBUTES) CopyFileW(source.c_str(), destination.c_str(), TRUE);
    settle();
  };
  std::uint64_t reports = 0;
  const auto progress = [&](std::uint64_t, std::uint64_t) { return ++reports, true; };

  struct Line {
    const char* name;
    std::function<bool()> run;
    std::function<void()> reset;
    std::vector<double> times;
  };
  std::vector<Line> lines = {
      {"CopyFileW, new", [&] { return CopyFileW(source.c_str(), destination.c_str(), TRUE) != FALSE; }, remove, {}},
      {"Tolvane copy, new", [&] { return win32_copy::CopyFileWide(source, destination, true, nullptr) == 0; }, remove,
       {}},
      {"Tolvane copy, new, with progress",
       [&] { return win32_copy::CopyFileWide(source, destination, true, progress) == 0; }, remove, {}},
      {"CopyFileW, replacing", [&] { return CopyFileW(source.c_str(), destination.c_str(), FALSE) != FALSE; }, keep, {}},
      // The same work as the replacing copy, which puts the new contents on
      // the disk before the old file goes.
      {"CopyFileW + FlushFileBuffers, repl.",
       [&] {
         if (!CopyFileW(source.c_str(), destination.c_str(), FALSE)) return false;
         HANDLE file = CreateFileW(destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         const bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
         if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
         return flushed;
       },
       keep, {}},
      {"Tolvane copy, replacing", [&] { return win32_copy::CopyFileWide(source, destination, false, nullptr) == 0; },
       keep, {}},
  };
  // Rounds of every line, each round in the other order, so that a slow
  // moment of a shared disk falls on all of them alike.
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Line& line = lines[round % 2 == 0 ? i : lines.size() - 1 - i];
      line.reset();
      line.times.push_back(Seconds(line.run));
    }
  }
  std::printf("%llu MiB, median of %d interleaved rounds\n", static_cast<unsigned long long>(mib), kRounds);
  for (const Line& line : lines) {
    if (*std::min_element(line.times.begin(), line.times.end()) < 0) {
      std::printf("%-36s failed\n", line.name);
      continue;
    }
    const double seconds = Median(line.times);
    std::printf("%-36s %8.3f s %8.0f MiB/s\n", line.name, seconds, static_cast<double>(mib) / seconds);
  }
  remove();
  DeleteFileW(source.c_str());
  return 0;
}
