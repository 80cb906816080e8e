#include "framework/services.h"

#include <cstdio>
#include <cstdlib>

namespace {
SystemServices* g_system = nullptr;
}  // namespace

SystemServices& AfxGetSystem() {
  if (g_system == nullptr) {
    // A program started without its system's services cannot copy, list or
    // show anything; say so plainly.
    std::fputs("Tolvane: no system services installed\n", stderr);
    std::abort();
  }
  return *g_system;
}

void AfxSetSystem(SystemServices* system) { g_system = system; }
