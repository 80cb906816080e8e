#include "bench/startup_bench.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

constexpr double kIdleDelay = 1.0;     // how long after the window is shown the memory is read
constexpr double kShowTimeout = 30.0;  // a program that shows nothing by then is broken

struct Sample {
  double seconds = 0;
  double cpuSeconds = 0;
  long residentKib = 0;
};

// A started program whose window is shown: its process, and how long the
// window took.
struct Shown {
  pid_t pid;
  double seconds;
};

// Starts the program and waits for its window. Throws, with the process
// ended, when no window comes.
Shown StartUntilShown(const std::vector<std::string>& argv, Environment environment, const std::string& display,
                      MapWatch& watch) {
  environment.emplace_back("DISPLAY", display);
  const std::string program = argv.back();
  const double start = Now();
  const pid_t pid = Start(argv, environment, true);
  if (pid < 0) throw std::runtime_error("cannot start " + program);
  const double shown = watch.WaitShown(pid, start + kShowTimeout);
  if (shown < 0) {
    Stop(pid, 0);
    throw std::runtime_error(program + (shown == -2 ? " ended before showing a window" : " showed no window"));
  }
  return {pid, shown - start};
}

Sample MeasureOnce(const std::vector<std::string>& argv, const Environment& environment, const std::string& display,
                   MapWatch& watch) {
  const Shown started = StartUntilShown(argv, environment, display, watch);
  const double cpu = CpuSeconds(started.pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(kIdleDelay));
  const long resident = ResidentKib(started.pid);
  // Ended by signal rather than by its own close path: what is measured is
  // how it starts, and SIGTERM ends both programs the same way.
  Stop(started.pid, 0);
  watch.Drain();
  return Sample{started.seconds, cpu, resident};
}

// Waits, up to a bound, until the process has stopped working: no more
// than a millisecond of processor time in a tenth of a second.
void WaitIdle(pid_t pid) {
  constexpr auto kQuiet = std::chrono::milliseconds(100);
  const double end = Now() + kIdleDelay;
  double used = CpuSeconds(pid);
  while (Now() < end) {
    std::this_thread::sleep_for(kQuiet);
    const double now = CpuSeconds(pid);
    if (now - used < 0.001) return;
    used = now;
  }
}

// An unmeasured start, ended once the program is idle: a program ended
// while it still draws its window leaves the system work that would weigh
// on the next start.
void Prime(const std::vector<std::string>& argv, const Environment& environment, const std::string& display,
           MapWatch& watch) {
  const pid_t pid = StartUntilShown(argv, environment, display, watch).pid;
  WaitIdle(pid);
  Stop(pid, 0);
  watch.Drain();
}

}  // namespace

std::vector<Row> CompareStartup(const StartupSubjects& subjects, const Options& options, std::ostream& log) {
  VirtualScreen screen;
  MapWatch watch(screen.display(), subjects.toolkit);
  log << "start-up under Xvfb " << screen.display() << "...\n";

  // Subject 0 is Tolvane, then the references in their order.
  std::vector<const std::vector<std::string>*> commands{&subjects.tolvane};
  for (const StartupReference& reference : subjects.references) commands.push_back(&reference.command);
  const std::size_t count = commands.size();
  std::vector<std::vector<double>> seconds(count), cpu(count), kib(count);
  for (int run = -1; run < options.runs; ++run) {
    const std::size_t first = run < 0 ? 0 : static_cast<std::size_t>(run) % count;
    for (std::size_t turn = 0; turn < count; ++turn) {
      const std::size_t subject = (first + turn) % count;
      if (subjects.primed) Prime(*commands[subject], subjects.environment, screen.display(), watch);
      const Sample sample = MeasureOnce(*commands[subject], subjects.environment, screen.display(), watch);
      if (options.verbose) {
        log << "  start-up run " << run + 1 << '/' << options.runs << ' '
            << (subject == 0 ? std::string("tolvane") : "reference " + std::to_string(subject)) << ' '
            << Seconds(sample.seconds) << " (" << Seconds(sample.cpuSeconds) << " on a processor), "
            << Mib(sample.residentKib) << (run < 0 ? " (warm-up)" : "") << '\n';
      }
      if (run < 0) continue;
      seconds[subject].push_back(sample.seconds);
      cpu[subject].push_back(sample.cpuSeconds);
      kib[subject].push_back(static_cast<double>(sample.residentKib));
    }
  }

  const auto mib = [](double value) { return Mib(static_cast<long>(value)); };
  std::vector<Row> rows;
  for (std::size_t i = 1; i < count; ++i) {
    const StartupReference& reference = subjects.references[i - 1];
    rows.push_back(RatioRow(reference.shownRow, Median(seconds[0]), Median(seconds[i]), reference.shownGoal, Seconds));
    rows.push_back(RatioRow(reference.memoryRow, Median(kib[0]), Median(kib[i]), reference.memoryGoal, mib));
    if (!reference.cpuRow.empty()) {
      rows.push_back(RatioRow(reference.cpuRow, Median(cpu[0]), Median(cpu[i]), 0, Seconds));
    }
    if (!reference.floorRow.empty()) {
      rows.push_back(RatioRow(reference.floorRow, Median(seconds[i]), Median(seconds[1]), 0, Seconds));
    }
  }
  return rows;
}

std::vector<Row> RunStartupBenchmarks(const Options& options, std::ostream& log) {
  return CompareStartup({{options.tolvane},
                         {{{options.baseline},
                           "start-up to main window shown (vs Qt dialog)",
                           "resident memory 1 s after shown (vs Qt dialog)"}},
                         {{"QT_QPA_PLATFORM", "xcb"}},
                         MapWatch::Toolkit::kQt},
                        options, log);
}

}  // namespace bench
