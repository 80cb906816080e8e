// The two ends of a POSIX copy: the source, opened only when it is a
// regular file, and the destination's folder, held open, with the verdict
// on what is at the destination's name. Part of the POSIX copy, not for
// other callers.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/posix/copy_errors.h"
#include "platform/posix/file_descriptor.h"
#include "rules/copy_rules.h"

namespace posix_copy {

struct OpenedSource {
  posix::FileDescriptor fd;
  struct stat status {};
};

DWORD OpenSource(const std::string& path, OpenedSource& source);

// The folder the destination lies in, held open so that every later step
// works in that same folder, and the destination's name inside it.
struct DestinationPlace {
  int folder = -1;
  std::string name;
  bool defaultAcl = true;  // new files there get their permissions from it, not from the umask alone
};

DWORD OpenDestinationFolder(const std::string& path, DestinationPlace& place);

struct FactsOrError {
  copy_rules::DestinationFacts facts;
  DWORD error = ERROR_SUCCESS;
};
// What is at the destination's name now, or the error met looking. Whether
// it is the source is asked only when source is given.
FactsOrError LookAtDestination(const DestinationPlace& place, const struct stat* source);
// Whether the copy may go on to the destination: 0, or the copy's error.
DWORD CheckDestination(const DestinationPlace& place, const struct stat& source, bool failIfExists);

// Gives the new file `out`, made with mode createdWith, the source's
// permission bits and modification time.
DWORD CarryOverAttributes(int out, mode_t createdWith, const DestinationPlace& place, const struct stat& source);

}  // namespace posix_copy
