// File copy on Windows, as its steps. The new contents go to a hidden
// temporary file beside the destination (copy_temporary_file) and are moved
// into place only once complete, so a destination is always either as it
// was or the whole new file, whatever happens on the way (a full disk, an
// I/O error, the process killed). The ends of the copy are in copy_places,
// moving the bytes and what goes with them in copy_contents, the handles in
// copy_handle_internal.h.
#include "platform/win32/api/copy_file_api.h"

#include <windows.h>

#include <string>
#include <utility>

#include "platform/win32/api/copy_contents_internal.h"
#include "platform/win32/api/copy_places_internal.h"
#include "platform/win32/api/copy_temporary_file_internal.h"
#include "platform/win32/api/recycle_bin_api.h"
#include "rules/copy_rules.h"

namespace win32_copy {
namespace {

std::function<void(const std::wstring&)>& BeforePublishHook() {
  static std::function<void(const std::wstring&)> hook;
  return hook;
}

static_assert(copy_rules::kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(copy_rules::kErrorSharingViolation == ERROR_SHARING_VIOLATION);
static_assert(copy_rules::kErrorFileExists == ERROR_FILE_EXISTS);
static_assert(copy_rules::kErrorDirectory == ERROR_DIRECTORY);

bool HasNul(const std::wstring& path) { return path.find(L'\0') != std::wstring::npos; }

// The one step that puts the complete new file in place of the destination.
DWORD Publish(TemporaryFile& temp, const DestinationPlace& place, bool failIfExists) {
  const std::wstring destination = place.path();
  if (const auto& hook = BeforePublishHook()) hook(destination);
  // Windows refuses to replace a read-only file, Wine does not: the look
  // just before the rename keeps a file made read-only meanwhile there too.
  if (!failIfExists) {
    copy_rules::DestinationFacts now;
    if (const DWORD error = LookAtDestination(destination, nullptr, now)) return error;
    if (const DWORD verdict = copy_rules::PublishVerdict(now, failIfExists)) return verdict;
  }
  // Without replacing, the rename itself refuses an entry that is there,
  // also one that appeared a moment ago: no look beforehand could promise
  // that. With replacing, the old file goes in the same single step, unless
  // the Recycle Bin took it just before (see recycle_bin_api.h).
  const std::wstring secondName =
      failIfExists ? std::wstring() : win32_recycle::RecycleBeforeReplacing(temp.path(), destination);
  const DWORD error = RenameOpenFile(temp.handle(), destination, !failIfExists);
  if (error != ERROR_SUCCESS) {
    if (failIfExists && error == ERROR_ALREADY_EXISTS) return ERROR_FILE_EXISTS;
    // A folder that appeared meanwhile is refused as one there from the start.
    copy_rules::DestinationFacts there;
    if (!failIfExists && LookAtDestination(destination, nullptr, there) == ERROR_SUCCESS && there.folder) {
      return ERROR_DIRECTORY;
    }
    return error;
  }
  temp.Release();
  // Closing can still report a write a network drive held back. A new file
  // that lost bytes goes again; a replacement was flushed before the old
  // file went, so its contents are on the disk already.
  const DWORD closed = temp.Close();
  // Only now: while the file was open without sharing its deletion, no
  // name of it could go.
  win32_recycle::FinishReplacing(secondName);
  if (closed != ERROR_SUCCESS && failIfExists) {
    // It may carry the source's read-only attribute already, which the
    // delete would respect, leaving a short file under the user's name.
    SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(destination.c_str());
    return closed;
  }
  return ERROR_SUCCESS;
}

}  // namespace

void SetBeforePublishHook(std::function<void(const std::wstring& destination)> hook) {
  BeforePublishHook() = std::move(hook);
}

std::uint32_t CopyFileWide(const std::wstring& source, const std::wstring& destination, bool failIfExists,
                           const ProgressFunction& progress) {
  // A path with a NUL in it would be cut short there and name another file.
  if (HasNul(source) || HasNul(destination)) return ERROR_INVALID_NAME;
  if (source.empty()) return ERROR_PATH_NOT_FOUND;
  if (destination.empty()) return ERROR_PATH_NOT_FOUND;

  OpenedSource in;
  if (const DWORD error = OpenSource(source, in)) return error;
  DestinationPlace place;
  if (const DWORD error = OpenDestinationFolder(destination, place)) return error;
  if (const DWORD error = CheckFileName(place.name)) return error;
  if (const DWORD error = CheckDestination(place, in, failIfExists)) return error;

  SweepLeftoversNowAndThen(place.folderPrefix);

  TemporaryFile temp(place.folderPrefix);
  if (const DWORD error = temp.Create()) return error;
  if (const DWORD error = CopyContents(in.handle.get(), temp.handle(), in.size(), progress)) return error;
  if (const DWORD error = CarryOverStreams(source, temp)) return error;
  if (const DWORD error = Calls().CopyExtendedAttributes(in.handle.get(), temp.handle())) return error;
  if (const DWORD error = CarryOverAttributes(temp.handle(), in.info)) return error;
  // Before a replacement only: without it, a power cut soon after the move
  // could leave the user's old file replaced by one whose blocks never
  // reached the disk. A new name puts nothing at stake.
  if (!failIfExists && !FlushFileBuffers(temp.handle())) return GetLastError();

  return Publish(temp, place, failIfExists);
}

}  // namespace win32_copy
