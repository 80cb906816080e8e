// What the runner measures, where, and with which programs.
#pragma once

#include <string>

namespace bench {

struct Options {
  int runs = 7;        // timed runs per figure for the quick ones
  int largeRuns = 5;   // timed runs per figure for the 1 GiB copies
  long largeMib = 1024;
  int smallCount = 2000;
  long smallBytes = 4096;
  std::string dir;     // scratch folder for the copies; must be on a real disk
  std::string driver;
  std::string tolvane;
  std::string baseline;
  // The Windows build under Wine: Tolvane.exe, its bare-dialog baseline, the
  // same dialog with visual styles and a drop target, that one with the main
  // window's controls, the copy driver, and the Wine folder (prefix and
  // home) scripts/wine_prefix.sh made for them.
  std::string windowsProgram;
  std::string windowsBaseline;
  std::string windowsStyled;
  std::string windowsControls;
  std::string windowsDriver;
  std::string wineRoot;
  bool copy = true;
  bool trash = true;   // replacements with the old file to the trash (part of the copy group)
  bool startup = true;
  bool windows = false;
  bool verbose = false;
};

}  // namespace bench
