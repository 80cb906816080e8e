// File copy on POSIX, as its steps. The new contents go to a temporary file
// beside the destination (copy_temporary_file) and are put in place only
// once complete and, before a replacement, on disk, so a destination is
// always either as it was or the whole new file, whatever happens on the
// way (a full disk, an I/O error, a crash). The ends of the copy are in
// copy_places, moving the bytes in copy_contents, errno in copy_errors.
#include "platform/posix/copy_file_posix.h"

#include <string>
#include <utility>

#include "framework/services.h"
#include "platform/posix/copy_contents.h"
#include "platform/posix/copy_errors.h"
#include "platform/posix/split_path.h"
#include "platform/posix/copy_places.h"
#include "platform/posix/copy_put_in_place.h"
#include "platform/posix/copy_sweep.h"
#include "platform/posix/copy_temporary_file.h"
#include "platform/posix/unnamed_file.h"
#include "rules/copy_rules.h"

namespace posix_copy {
namespace {

std::function<void(const char*)>& BeforePublishHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

static_assert(copy_rules::kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(copy_rules::kErrorSharingViolation == ERROR_SHARING_VIOLATION);
static_assert(copy_rules::kErrorFileExists == ERROR_FILE_EXISTS);
static_assert(copy_rules::kErrorDirectory == ERROR_DIRECTORY);

bool HasNul(const CString& path) { return path.bytes().find('\0') != std::string::npos; }

// Before a replacement only: without it, a power cut soon after the rename
// could leave the user's old file replaced by one whose blocks never reached
// the disk. A new name puts nothing at stake (the source is untouched), and a
// killed program leaves no partial file under the destination's name, so new
// copies skip the wait for the disk.
DWORD SyncToDisk(int out) {
  while (fsync(out) != 0) {
    if (errno != EINTR) return LastError(Side::kDestination);
  }
  return ERROR_SUCCESS;
}

// The one step that puts the complete new file in place of the destination.
DWORD Publish(TemporaryFile& temp, const DestinationPlace& place, const CString& destination, bool failIfExists) {
  // A named file is closed first, where some file systems report a failed
  // write; a second handle keeps it locked meanwhile.
  if (temp.named()) {
    if (const DWORD error = temp.Close()) return error;
  }
  if (const auto& hook = BeforePublishHook()) hook(destination.GetString());
  if (!failIfExists) {
    const FactsOrError now = LookAtDestination(place, nullptr);
    if (now.error != ERROR_SUCCESS) return now.error;
    if (const DWORD verdict = copy_rules::PublishVerdict(now.facts, failIfExists)) return verdict;
  }
  return temp.named() ? PutNamedInPlace(temp, place.folder, place.name, failIfExists)
                      : PutUnnamedInPlace(temp, place.folder, place.name, failIfExists);
}

std::string FolderOf(const std::string& destination) { return posix::SplitPath(destination).folder; }

}  // namespace

void SetBeforePublishHook(std::function<void(const char* destination)> hook) { BeforePublishHook() = std::move(hook); }

void AllowUnnamedTemporaryFiles(bool allow) { posix::UnnamedFilesAllowed() = allow; }

void SetTemporaryCreatedHook(std::function<void(const char* name)> hook) { TemporaryCreatedHook() = std::move(hook); }

DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists, CopyProgress* progress) {
  // A path with a NUL in it would be cut short there and name another file.
  if (HasNul(source) || HasNul(destination)) return ERROR_INVALID_NAME;
  if (destination.IsEmpty()) return ERROR_PATH_NOT_FOUND;

  OpenedSource in;
  if (const DWORD error = OpenSource(source.bytes(), in)) return error;
  DestinationPlace place;
  if (const DWORD error = OpenDestinationFolder(destination.bytes(), place)) return error;
  if (const DWORD error = CheckDestination(place, in.status, failIfExists)) return error;
  SweepLeftoversNowAndThen(place.folder, FolderOf(destination.bytes()));

  TemporaryFile temp(place.folder);
  if (const DWORD error = temp.Create(in.status.st_mode & 0777)) return error;
  ProgressReport report(progress, static_cast<std::uint64_t>(in.status.st_size));
  WriteBehind writeBehind(!failIfExists);
  if (const DWORD error = report.Start()) return error;
  if (const DWORD error = CopyContents(in.fd.get(), temp.fd(), in.status, report, writeBehind)) return error;
  if (const DWORD error = report.Finish()) return error;
  if (const DWORD error = CarryOverAttributes(temp.fd(), temp.createdWith(), place, in.status)) return error;
  if (!failIfExists) {
    if (const DWORD error = SyncToDisk(temp.fd())) return error;
  }

  return Publish(temp, place, destination, failIfExists);
}

}  // namespace posix_copy
