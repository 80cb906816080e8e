// The desktop's trash for a file, in the layout the freedesktop.org file
// managers share: the home trash under $XDG_DATA_HOME when the file is on
// its file system, else a trash at the top of the file's own.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/posix/file_descriptor.h"

namespace posix_trash {

// A trash that can take the file: its files/ and info/ folders held open,
// and the folder that relative original paths start from ("" in the home
// trash, whose paths are absolute).
struct Trash {
  posix::FileDescriptor files;
  posix::FileDescriptor info;
  std::string topdir;
};

// The trash for a file in folder, on device: the home trash when the file is
// on its file system; else the trash at the top of the file's own:
// $topdir/.Trash/$uid when the administrator made $topdir/.Trash a sticky
// folder (not a link), else $topdir/.Trash-$uid. Nothing where no trash can
// be had (none can be made, no permission).
std::optional<Trash> FindTrash(const std::string& folder, dev_t device);

// Where the open folder lies now, as the system names it: the trash must
// name the file where it really is, whatever path the folder was opened by
// and wherever it has been moved since. "" without /proc, which tells it.
std::string AbsoluteFolder(int folder);

}  // namespace posix_trash
