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

// A program Tolvane is weighed against, the names of its rows and their
// goals (a goal of 0: the row is reported, with no goal). With a cpuRow, a
// row for the processor time each had used when its window was shown.
struct StartupReference {
  std::vector<std::string> command;
  std::string shownRow;
  std::string memoryRow;
  double shownGoal = 1.2;
  double memoryGoal = 1.15;
  std::string cpuRow{};
  // With a floorRow, a reported row for this reference's own start-up
  // against the first reference's: what any program pays for what this
  // reference adds to that one.
  std::string floorRow{};
};

// Tolvane and its references, started in turn, and the environment all get
// on top of the display.
struct StartupSubjects {
  std::vector<std::string> tolvane;
  std::vector<StartupReference> references;
  Environment environment;
  MapWatch::Toolkit toolkit;
  // Every measured start follows an unmeasured start of the same program,
  // so that none pays for what the program before it left behind.
  bool primed = false;
};

// For each reference the rows "start-up to main window shown" and "resident
// memory 1 s after shown", medians of options.runs after one untimed round.
// Every round starts each program once, the first a different one each time.
std::vector<Row> CompareStartup(const StartupSubjects& subjects, const Options& options, std::ostream& log);

std::vector<Row> RunStartupBenchmarks(const Options& options, std::ostream& log);

}  // namespace bench
