/*
 * Launches child processes and gathers the figures the benchmarks compare: wall time, peak and
 * current resident size, and processor time. Start is the single spawning path. Run wraps a
 * command in /usr/bin/time and Capture reads its output through a pipe, each waiting for its own
 * child, while Stop ends and reaps children left running. ResidentKib and CpuSeconds read /proc,
 * so they need a live process.
 */
#include "bench/measure.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace bench {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

pid_t Start(const std::vector<std::string>& argv, const Environment& extra, bool quiet, int outputFd) {
  std::vector<std::string> envStrings;
  // An inherited variable is dropped when extra sets the same name. The character after the prefix
  // must be '=', so an extra DISPLAY removes DISPLAY=:0 but keeps DISPLAYX=1.
  for (char** e = environ; *e; ++e) {
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const auto& kv) {
      return std::strncmp(*e, kv.first.c_str(), kv.first.size()) == 0 && (*e)[kv.first.size()] == '=';
    });
    if (!replaced) envStrings.emplace_back(*e);
  }
  for (const auto& [name, value] : extra) envStrings.push_back(name + "=" + value);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (auto& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // dup2 onto standard output clears close-on-exec on the copy, so a pipe end opened with
  // O_CLOEXEC still reaches the child as its output.
  if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn is a vfork underneath: starting a child costs the same whoever it is.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

RunResult Run(const std::vector<std::string>& argv) {
  RunResult result;
  struct ReportFile {
    ReportFile() {
      const int fd = mkstemp(path);
      if (fd >= 0) close(fd);
    }
    ~ReportFile() { unlink(path); }
    char path[32] = "/tmp/bench_peak_XXXXXX";
  };
  // Static, so the temporary file is made once per process and unlinked at exit; the -o option of
  // each run overwrites it.
  static const ReportFile report;
  std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", report.path};
  timed.insert(timed.end(), argv.begin(), argv.end());
  const double start = Now();
  const pid_t pid = Start(timed);
  if (pid < 0) return result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.seconds = Now() - start;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The last line is the figure; a failed command has a line about its status first.
  std::ifstream in(report.path);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  // atol gives 0 when no line was read.
  result.maxRssKib = std::atol(last.c_str());
  return result;
}

std::optional<std::string> Capture(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = Start(argv, {}, false, pipeFds[1]);
  // The parent's copy of the write end must be closed, or the read below would never see end of
  // file.
  close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  // Checked only after reading: when no child was started, closing the write end above leaves the
  // pipe empty, so the read loop ends at once.
  if (pid < 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

void Stop(pid_t pid, double timeoutSeconds) {
  const auto reapedWithin = [pid](double seconds) {
    const double end = Now() + seconds;
    int status = 0;
    // The do-while checks at least once, so a timeout of 0 still reaps a child that has already
    // exited, without sending it any signal.
    do {
      if (waitpid(pid, &status, WNOHANG) == pid) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Now() < end);
    return false;
  };
  if (reapedWithin(timeoutSeconds)) return;
  kill(pid, SIGTERM);
  if (reapedWithin(2.0)) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

long ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

double CpuSeconds(pid_t pid) {
  std::error_code error;
  double seconds = 0;
  bool any = false;
  // The first schedstat field is a thread's time on a processor in nanoseconds, summed over all
  // threads. A process that is gone yields -1 through the error code rather than an exception.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    unsigned long long nanoseconds = 0;
    if (schedstat >> nanoseconds) {
      seconds += static_cast<double>(nanoseconds) * 1e-9;
      any = true;
    }
  }
  return any ? seconds : -1;
}

// Taken by value so sorting leaves the caller's vector alone: {3,1,2} gives 2, {4,1,3,2} gives
// (2+3)/2 = 2.5, and an empty vector gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace bench
