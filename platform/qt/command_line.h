// The program's command line: the toolkit's own switches, then the files to
// list at start. "--" ends the switches: every word after it names a file,
// also one that begins with "-".
#pragma once

#include <string>
#include <vector>

#include "framework/cstring.h"

class CommandLine {
 public:
  CommandLine(int argc, char** argv);

  // The count of words the toolkit may read, the program's name first: those
  // before "--". Hand it and argv to the toolkit, which takes its switches
  // out of both.
  int& ToolkitArgc() { return toolkitArgc_; }

  // The files named, as full paths: the words the toolkit left, then those
  // after "--", in order.
  std::vector<CString> Files() const;

 private:
  int toolkitArgc_;
  char** argv_;
  std::vector<std::string> afterSwitches_;
};

// A file named on the command line as a full path, against the current
// folder. A name that is not UTF-8 keeps its bytes, for the program to
// refuse and name.
CString CommandLinePath(const std::string& word);
