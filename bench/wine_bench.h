// Tolvane.exe under Wine against what the same Wine does without it: start-up
// and memory against a bare Win32 dialog, the copy service against CopyFileW,
// and the size of the executable.
#pragma once

#include <ostream>
#include <vector>

#include "bench/options.h"
#include "bench/table.h"

namespace bench {

std::vector<Row> RunWineBenchmarks(const Options& options, std::ostream& log);

}  // namespace bench
