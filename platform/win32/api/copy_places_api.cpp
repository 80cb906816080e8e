// The two ends of the Windows copy.
#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/api/copy_places_internal.h"
#include "platform/win32/api/system_api.h"
#include "rules/copy_rules.h"
#include "rules/windows_names.h"

namespace win32_copy {
namespace {

// The longest name one folder entry may have, in UTF-16 units.
constexpr std::size_t kMaxNameLength = 255;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The name's characters for the Windows name rules, which one UTF-16 unit
// each serves: every rule is about ASCII and the Latin-1 superscripts.
std::u32string Characters(std::wstring_view name) { return std::u32string(name.begin(), name.end()); }

bool IsDeviceName(std::wstring_view name) { return windows_names::IsDevice(Characters(name)); }

// The last part of a path and what comes before it, separator included:
// "D:\out\a.txt" -> "D:\out\", "a.txt"; "a.txt" -> "", "a.txt".
struct SplitName {
  std::wstring folder;
  std::wstring name;
};
SplitName SplitPath(const std::wstring& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  return {path.substr(0, end), path.substr(end)};
}

// The folder as a path that opens it: "" is the current folder, and a
// trailing separator goes unless it is the root's own.
std::wstring FolderToOpen(const std::wstring& folderWithSeparator) {
  if (folderWithSeparator.empty()) return L".";
  std::wstring folder = folderWithSeparator;
  while (folder.size() > 1 && IsSeparator(folder.back()) && IsSeparator(folder[folder.size() - 2])) folder.pop_back();
  const bool root = folder.size() == 1 || (folder.size() == 3 && folder[1] == L':');
  if (!root) folder.pop_back();
  return folder;
}

struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

DWORD OpenSource(const std::wstring& pathAsGiven, OpenedSource& source) {
  // Opening a device can itself do something (raise a modem's lines, wait
  // for a console), so names that reach one are turned away unopened.
  if (IsDeviceName(SplitPath(pathAsGiven).name)) return ERROR_ACCESS_DENIED;
  if (pathAsGiven.size() >= 4 && IsSeparator(pathAsGiven[0]) && IsSeparator(pathAsGiven[1]) &&
      pathAsGiven[2] == L'.' && IsSeparator(pathAsGiven[3])) {
    return ERROR_ACCESS_DENIED;
  }
  const std::wstring path = LongPathForm(pathAsGiven);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;

  // Others may go on reading it, and nobody may write it while its bytes are
  // read, so the copy is of one version of the file.
  source.handle = Handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!source.handle.valid()) return GetLastError();
  if (GetFileType(source.handle.get()) != FILE_TYPE_DISK) return ERROR_ACCESS_DENIED;
  if (!GetFileInformationByHandle(source.handle.get(), &source.info)) return GetLastError();
  if (source.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

DWORD OpenDestinationFolder(const std::wstring& destination, DestinationPlace& place) {
  SplitName split = SplitPath(destination);
  // The name is judged as given (CheckFileName); the folder takes the form
  // in which the whole destination opens at any length.
  place.folderPrefix = LongPathForm(split.folder, split.name.size());
  place.name = std::move(split.name);
  place.folder = Handle(CreateFileW(FolderToOpen(place.folderPrefix).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!place.folder.valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_DIRECTORY ? ERROR_PATH_NOT_FOUND : error;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(place.folder.get(), &info)) return GetLastError();
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_PATH_NOT_FOUND;
  // "folder\" names the folder itself, which is never replaced.
  if (place.name.empty()) return ERROR_DIRECTORY;
  return ERROR_SUCCESS;
}

DWORD LookAtDestination(const std::wstring& path, const OpenedSource* source, copy_rules::DestinationFacts& facts) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
  }
  facts.exists = true;
  facts.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (source != nullptr && !facts.folder) {
    // The source under another spelling (short name, case, "/", a hard
    // link, a link or junction on the way).
    Handle target(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    facts.isSource = target.valid() && GetFileInformationByHandle(target.get(), &info) &&
                     IdentityOf(info) == IdentityOf(source->info);
  }
  return ERROR_SUCCESS;
}

DWORD CheckDestination(const DestinationPlace& place, const OpenedSource& source, bool failIfExists) {
  copy_rules::DestinationFacts facts;
  if (const DWORD error = LookAtDestination(place.path(), failIfExists ? nullptr : &source, facts)) return error;
  return copy_rules::DestinationVerdict(facts, failIfExists);
}

std::uint32_t CheckFileName(std::wstring_view name) {
  if (name.size() > kMaxNameLength) return ERROR_FILENAME_EXCED_RANGE;
  return windows_names::Judge(Characters(name)) == windows_names::Verdict::kWritable ? ERROR_SUCCESS
                                                                                     : ERROR_INVALID_NAME;
}

}  // namespace win32_copy
