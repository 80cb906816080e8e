// Every fsync this test program makes, recorded: the test executable is
// linked with fsync wrapped (-Wl,--wrap=fsync), so that a test can tell
// which files were on the disk at a given moment. A kill cannot show a
// missing flush; a power cut would.
#pragma once

#include <sys/types.h>

#include <vector>

namespace copy_test {

// The files (device and inode) fsync was called for so far, in order.
struct SyncedFile {
  dev_t device;
  ino_t inode;
};
std::vector<SyncedFile> SyncedFiles();

}  // namespace copy_test
