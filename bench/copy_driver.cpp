// Drives Tolvane's own file copy from the command line, so that it can be
// timed and weighed against cp on the same files.
//
//   bench_copy_driver SRC DST [--replace] [--progress]
//                                              one file, as the program copies it;
//                                              --progress: with reports taken as
//                                              the progress window takes them
//   bench_copy_driver --cancel SRC DST REPORT  replaces DST, cancels 0.3 s in, and
//                                              writes the seconds the copy took to
//                                              stop into REPORT
//   bench_copy_driver --batch DIR SRC...       every SRC into DIR, name kept (like cp -t)
//   bench_copy_driver --idle                   starts and does nothing: the size to compare with
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/posix/posix_system.h"

namespace {

// The program's own copy service, as the conversion calls it.
PosixSystem& System() {
  static PosixSystem system;
  return system;
}

int Usage() {
  std::fputs(
      "usage: bench_copy_driver SRC DST [--replace] [--progress]\n"
      "       bench_copy_driver --cancel SRC DST REPORT\n"
      "       bench_copy_driver --batch DIR SRC...\n"
      "       bench_copy_driver --idle\n",
      stderr);
  return 2;
}

bool Report(DWORD result, const char* source, const char* destination) {
  if (result == ERROR_SUCCESS) return true;
  std::fprintf(stderr, "bench_copy_driver: %s -> %s: error %lu\n", source, destination,
               static_cast<unsigned long>(result));
  return false;
}

// What the progress window's side of a report costs: the figures stored for
// the window's thread, a flag that lets one message wait at a time, and the
// answer whether to go on.
class WindowLikeProgress : public CopyProgress {
 public:
  bool OnProgress(std::uint64_t bytesDone, std::uint64_t bytesTotal) override {
    total_ = bytesTotal;
    done_ = bytesDone;
    if (!posted_.exchange(true)) posted_ = false;  // the window takes it at once
    return !stop;
  }
  std::atomic<bool> stop{false};

 private:
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> total_{0};
  std::atomic<bool> posted_{false};
};

int CopyBatch(const char* folder, int count, char** sources) {
  bool ok = true;
  CString prefix(folder);
  prefix += CString("/");
  for (int i = 0; i < count; ++i) {
    const char* slash = std::strrchr(sources[i], '/');
    const CString destination = prefix + CString(slash ? slash + 1 : sources[i]);
    // A batch always writes new names, as a conversion into a fresh folder does.
    const DWORD result = System().CopyFile(CString(sources[i]), destination, true, nullptr);
    ok = Report(result, sources[i], destination.GetString()) && ok;
  }
  return ok ? 0 : 1;
}

int CancelledReplacement(const char* source, const char* destination, const char* report) {
  using Clock = std::chrono::steady_clock;
  WindowLikeProgress progress;
  std::atomic<bool> done{false};
  DWORD result = ERROR_SUCCESS;
  Clock::time_point stopped;
  std::thread copy([&] {
    result = System().CopyFile(CString(source), CString(destination), false, &progress);
    stopped = Clock::now();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Clock::time_point asked = Clock::now();
  progress.stop = true;
  copy.join();
  if (result != ERROR_REQUEST_ABORTED) {
    std::fprintf(stderr, "bench_copy_driver: the copy was not cancelled (result %lu)\n",
                 static_cast<unsigned long>(result));
    return 1;
  }
  FILE* out = std::fopen(report, "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%.6f\n", std::chrono::duration<double>(stopped - asked).count());
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--idle") return 0;
  if (argc >= 3 && std::string_view(argv[1]) == "--batch") return CopyBatch(argv[2], argc - 3, argv + 3);
  if (argc == 5 && std::string_view(argv[1]) == "--cancel") return CancelledReplacement(argv[2], argv[3], argv[4]);
  if (argc < 3 || argc > 5) return Usage();
  bool replace = false;
  bool withProgress = false;
  for (int i = 3; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--replace") {
      replace = true;
    } else if (flag == "--progress") {
      withProgress = true;
    } else {
      return Usage();
    }
  }
  WindowLikeProgress progress;
  const DWORD result = System().CopyFile(CString(argv[1]), CString(argv[2]), !replace, withProgress ? &progress : nullptr);
  return Report(result, argv[1], argv[2]) ? 0 : 1;
}
