// Every test program that uses the program's dialogs is handed the
// program's resources before its first test, as the program's own start
// hands them to the framework: in Japanese, the language the tests' texts
// are written in.
#include "framework/resources.h"
#include "res/program_resources.h"

namespace {

struct ProgramResourcesInstalled {
  ProgramResourcesInstalled() { AfxSetResources(&resources); }
  ProgramResources resources{*FindLanguage("ja")};
};

const ProgramResourcesInstalled installed;

}  // namespace
