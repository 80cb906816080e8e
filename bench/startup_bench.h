// A program's start-up against a minimal dialog of the same toolkit, both
// under one private Xvfb: Tolvane against a Qt dialog, and Tolvane.exe
// against a bare Win32 dialog under Wine.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/options.h"
#include "bench/screen_watch.h"
#include "bench/table.h"

namespace bench {

// Two commands to start side by side, the environment both get on top of the
// display, and the names of the two rows.
struct StartupSubjects {
  std::vector<std::string> tolvane;
  std::vector<std::string> baseline;
  Environment environment;
  MapWatch::Toolkit toolkit;
  std::string shownRow;
  std::string memoryRow;
};

// The rows "start-up to main window shown" and "resident memory 1 s after
// shown", medians of options.runs after one untimed round.
std::vector<Row> CompareStartup(const StartupSubjects& subjects, const Options& options, std::ostream& log);

std::vector<Row> RunStartupBenchmarks(const Options& options, std::ostream& log);

}  // namespace bench
