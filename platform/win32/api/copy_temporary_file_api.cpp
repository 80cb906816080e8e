// The Windows copy's temporary file, its rename into place, and the sweep
// of leftovers.
#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/win32/api/copy_contents_internal.h"
#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/api/copy_places_internal.h"
#include "platform/win32/api/copy_temporary_file_internal.h"
#include "platform/win32/api/system_api.h"
#include "rules/copy_rules.h"
#include "rules/once_in_a_while.h"

namespace win32_copy {
namespace {

// What a temporary name adds to its folder, and room for the name of a
// stream after it.
constexpr std::size_t kTempNameRoom = copy_rules::kTempNameLength + 40;

// Removes one leftover: only when nobody has it open, which a running copy
// always has, from its first byte until the file is in place.
void RemoveLeftover(const std::wstring& path) {
  Handle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) return;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return;
  // A regular file with no other name: never a folder, a link, or a file
  // someone linked under this name.
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return;
  if (info.nNumberOfLinks != 1) return;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic)) return;
  }
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

// Seeded once per process, then stepped per name: the names only need to
// differ and be hard to guess, and the exclusive create settles a clash.
std::uint64_t NextRandom() {
  thread_local std::uint64_t state = [] {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart) ^ (std::uint64_t{GetCurrentProcessId()} << 32) ^
           (std::uint64_t{GetCurrentThreadId()} << 16) ^ GetTickCount64();
  }();
  return copy_rules::NextRandom(state);
}

std::wstring RandomTempName() { return copy_rules::TempName<wchar_t>(NextRandom()); }

}  // namespace

TemporaryFile::TemporaryFile(const std::wstring& folderPrefix)
    : folderPrefix_(LongPathForm(folderPrefix, kTempNameRoom)) {}

TemporaryFile::~TemporaryFile() {
  handle_.Reset();
  if (path_.empty()) return;
  // It may carry the source's read-only attribute already.
  SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path_.c_str());
}

DWORD TemporaryFile::Create() {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::wstring path = folderPrefix_ + RandomTempName();
    // Readers may look, but nobody may delete or rename the file until it
    // is in place: a sweep of stale leftovers cannot take it from under a
    // running copy. DELETE lets this handle itself move it into place.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = Handle(handle);
      path_ = std::move(path);
      return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
  }
  return ERROR_GEN_FAILURE;
}

DWORD TemporaryFile::Close() { return Calls().CloseFile(handle_.Release()); }

DWORD RenameOpenFile(HANDLE file, const std::wstring& to, bool replace) {
  // The API wants a whole path here; a relative one would be read against
  // the folder the program started in only by chance.
  const DWORD length = GetFullPathNameW(to.c_str(), 0, nullptr, nullptr);
  if (length == 0) return GetLastError();
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(to.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return ERROR_INVALID_NAME;
  full.resize(written);

  const std::size_t nameBytes = full.size() * sizeof(wchar_t);
  const std::size_t size = offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t);
  const std::unique_ptr<unsigned char[]> storage(new (std::nothrow) unsigned char[size]());
  if (!storage) return ERROR_NOT_ENOUGH_MEMORY;
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(storage.get());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(info->FileName, full.c_str(), nameBytes);
  if (!SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(size))) return GetLastError();
  return ERROR_SUCCESS;
}

void SweepLeftoversNowAndThen(const std::wstring& folderPrefix) {
  static OnceInAWhile<std::wstring> due(std::chrono::seconds(5));
  if (!due.Due(folderPrefix)) return;
  SweepLeftovers(folderPrefix);
}

void SweepLeftovers(const std::wstring& folderPrefixAsGiven) {
  using copy_rules::kTempPrefix, copy_rules::kTempSuffix;
  const std::wstring folderPrefix = LongPathForm(folderPrefixAsGiven, kTempNameRoom);
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = folderPrefix + std::wstring(kTempPrefix.begin(), kTempPrefix.end()) + L"*" +
                              std::wstring(kTempSuffix.begin(), kTempSuffix.end());
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (copy_rules::IsTempName<wchar_t>(found.cFileName)) RemoveLeftover(folderPrefix + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace win32_copy
