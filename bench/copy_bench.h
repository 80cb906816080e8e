// Tolvane's copy service against cp, on the same files in the same folder.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "bench/options.h"
#include "bench/table.h"

namespace bench {

std::vector<Row> RunCopyBenchmarks(const Options& options, std::ostream& log);
// Replacements whose old file goes to the desktop trash, against the same
// replacements where no trash can take it.
std::vector<Row> RunTrashBenchmarks(const Options& options, std::ostream& log);

// Where the copies are made, and the large file they start from (made on
// first use), shared with the copies under Wine.
std::filesystem::path CopyFolder(const Options& options);
std::filesystem::path LargeSource(const Options& options, std::ostream& log);
std::string LargeName(const Options& options);

}  // namespace bench
