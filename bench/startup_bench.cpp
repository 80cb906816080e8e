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
  long residentKib = 0;
};

Sample MeasureOnce(const std::vector<std::string>& argv, Environment environment, const std::string& display,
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
  std::this_thread::sleep_for(std::chrono::duration<double>(kIdleDelay));
  const long resident = ResidentKib(pid);
  // Ended by signal rather than by its own close path: what is measured is
  // how it starts, and SIGTERM ends both programs the same way.
  Stop(pid, 0);
  watch.Drain();
  return Sample{shown - start, resident};
}

}  // namespace

std::vector<Row> CompareStartup(const StartupSubjects& subjects, const Options& options, std::ostream& log) {
  VirtualScreen screen(options.display);
  MapWatch watch(screen.display(), subjects.toolkit);
  log << "start-up under Xvfb " << screen.display() << "...\n";

  std::vector<double> tolvaneSeconds, baselineSeconds, tolvaneKib, baselineKib;
  for (int run = -1; run < options.runs; ++run) {
    const bool tolvaneFirst = run < 0 || run % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool isTolvane = (turn == 0) == tolvaneFirst;
      const Sample sample = MeasureOnce(isTolvane ? subjects.tolvane : subjects.baseline, subjects.environment,
                                        screen.display(), watch);
      if (options.verbose) {
        log << "  start-up run " << run + 1 << '/' << options.runs << ' ' << (isTolvane ? "tolvane " : "baseline")
            << ' ' << Seconds(sample.seconds) << ", " << Mib(sample.residentKib) << (run < 0 ? " (warm-up)" : "")
            << '\n';
      }
      if (run < 0) continue;
      (isTolvane ? tolvaneSeconds : baselineSeconds).push_back(sample.seconds);
      (isTolvane ? tolvaneKib : baselineKib).push_back(static_cast<double>(sample.residentKib));
    }
  }

  const auto mib = [](double kib) { return Mib(static_cast<long>(kib)); };
  return {RatioRow(subjects.shownRow, Median(tolvaneSeconds), Median(baselineSeconds), 1.2, Seconds),
          RatioRow(subjects.memoryRow, Median(tolvaneKib), Median(baselineKib), 1.15, mib)};
}

std::vector<Row> RunStartupBenchmarks(const Options& options, std::ostream& log) {
  return CompareStartup({{options.tolvane},
                         {options.baseline},
                         {{"QT_QPA_PLATFORM", "xcb"}},
                         MapWatch::Toolkit::kQt,
                         "start-up to main window shown (vs Qt dialog)",
                         "resident memory 1 s after shown (vs Qt dialog)"},
                        options, log);
}

}  // namespace bench
