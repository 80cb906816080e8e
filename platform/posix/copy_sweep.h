// The sweep of what killed copies left in a folder: their hidden named
// temporary files. Part of the POSIX copy, not for other callers.
#pragma once

#include <string>

namespace posix_copy {

// Sweeps the folder of killed copies' leftovers before the first copy into
// it, and again once a while has passed.
void SweepLeftoversNowAndThen(int folder, const std::string& folderPath);

}  // namespace posix_copy
