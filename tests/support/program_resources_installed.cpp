// Every test program that uses the program's dialogs is handed the
// program's resources before its first test, as the program's own start
// hands them to the framework: in Japanese, the language the tests' texts
// are written in.
#include "framework/resources.h"
#include "res/program_resources.h"
#include "tests/support/scoped_language.h"

namespace {

struct ProgramResourcesInstalled {
  ProgramResourcesInstalled() { AfxSetResources(&resources); }
  ProgramResources resources{*FindLanguage("ja")};
};

const ProgramResourcesInstalled installed;

}  // namespace

ScopedLanguage::ScopedLanguage(const Language& language) : resources_(language) { AfxSetResources(&resources_); }

ScopedLanguage::~ScopedLanguage() { AfxSetResources(&installed.resources); }
