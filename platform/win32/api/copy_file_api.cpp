// File copy on Windows. The new contents go to a hidden temporary file beside
// the destination and are moved into place only once complete, so a
// destination is always either as it was or the whole new file, whatever
// happens on the way (a full disk, an I/O error, the process killed).
#include "platform/win32/api/copy_file_api.h"

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <cwctype>
#include <memory>
#include <new>
#include <utility>

#include "platform/once_in_a_while.h"
#include "platform/win32/api/recycle_bin_api.h"

namespace win32_copy {
namespace {

std::function<void(const std::wstring&)>& BeforePublishHook() {
  static std::function<void(const std::wstring&)> hook;
  return hook;
}

// Leftovers of a copy that was killed must never be mistaken for a user's
// file: hidden, and named after the program.
constexpr std::wstring_view kTempPrefix = L".tolvane-";
constexpr std::wstring_view kTempSuffix = L".tmp";
constexpr int kTempRandomLength = 6;

// Large enough that a big file costs few system calls, small enough that a
// progress report (and with it a cancel) comes many times a second even
// from a slow disk. Measured under Wine, 64-512 KiB copy as fast as
// CopyFileW, and 1 MiB pieces noticeably slower.
constexpr DWORD kBufferSize = DWORD{256} << 10;

// The longest name one folder entry may have, in UTF-16 units.
constexpr std::size_t kMaxNameLength = 255;

// What a copy carries over besides the contents, as the platform's copy does.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Reset() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  // Closes now and tells whether the file system took everything: some only
  // report a failed write when the file is closed.
  DWORD Close() {
    const BOOL closed = CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    return closed ? ERROR_SUCCESS : GetLastError();
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool HasNul(const std::wstring& path) { return path.find(L'\0') != std::wstring::npos; }

std::wstring Upper(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (also with the superscript digits
// Windows accepts there), CONIN$ and CONOUT$ name devices in every folder,
// whatever follows the first dot and whatever spaces precede it.
bool IsDeviceName(std::wstring_view name) {
  std::wstring_view stem = name.substr(0, name.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
  const std::wstring upper = Upper(stem);
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (upper == device) return true;
  }
  if (upper.size() == 4 && (upper.compare(0, 3, L"COM") == 0 || upper.compare(0, 3, L"LPT") == 0)) {
    const wchar_t digit = upper[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
  }
  return false;
}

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

struct OpenedSource {
  Handle handle;
  BY_HANDLE_FILE_INFORMATION info{};
  std::uint64_t size() const { return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow; }
};

DWORD OpenSource(const std::wstring& path, OpenedSource& source) {
  // Opening a device can itself do something (raise a modem's lines, wait
  // for a console), so names that reach one are turned away unopened.
  if (IsDeviceName(SplitPath(path).name)) return ERROR_ACCESS_DENIED;
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == L'.' && IsSeparator(path[3])) {
    return ERROR_ACCESS_DENIED;
  }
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

// The folder the destination lies in, held open without letting anyone
// rename or remove it, so that every later step works in that same folder;
// and the destination's name inside it.
struct DestinationPlace {
  Handle folder;
  std::wstring folderPrefix;  // the folder as given, with its separator
  std::wstring name;
  std::wstring path() const { return folderPrefix + name; }
};

DWORD OpenDestinationFolder(const std::wstring& destination, DestinationPlace& place) {
  SplitName split = SplitPath(destination);
  place.folderPrefix = std::move(split.folder);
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

DWORD CheckDestination(const DestinationPlace& place, const OpenedSource& source, bool failIfExists) {
  const std::wstring path = place.path();
  // The entry itself: a symbolic link or junction is not followed here.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
  }
  // A folder is never replaced, so asking whether to replace it is pointless.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_DIRECTORY;
  if (failIfExists) return ERROR_FILE_EXISTS;

  // The source under another spelling (short name, case, "/", a hard link,
  // a link or junction on the way) would be destroyed by its own copy.
  Handle target(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (target.valid() && GetFileInformationByHandle(target.get(), &info) && IdentityOf(info) == IdentityOf(source.info)) {
    return ERROR_SHARING_VIOLATION;
  }
  // Made read-only on purpose: it stays as it is.
  if (attributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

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

// A folder is swept before the first copy into it, and again once a while
// has passed: a run of many files into one folder pays for one look.
void SweepLeftoversNowAndThen(const std::wstring& folderPrefix) {
  static OnceInAWhile<std::wstring> due(std::chrono::seconds(5));
  if (!due.Due(folderPrefix)) return;
  SweepLeftovers(folderPrefix);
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
  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::wstring RandomTempName() {
  static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr unsigned kAlphabetSize = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
  std::uint64_t random = NextRandom();
  std::wstring name(kTempPrefix);
  for (int i = 0; i < kTempRandomLength; ++i, random /= kAlphabetSize) name += kAlphabet[random % kAlphabetSize];
  return name.append(kTempSuffix);
}

// The temporary file beside the destination; removed again unless it was
// put in place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}
  ~TemporaryFile() {
    handle_.Reset();
    if (path_.empty()) return;
    // It may carry the source's read-only attribute already.
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  DWORD Create() {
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

  HANDLE handle() const { return handle_.get(); }
  const std::wstring& path() const { return path_; }
  DWORD Close() { return handle_.Close(); }
  // The name now belongs to the destination.
  void Release() { path_.clear(); }

 private:
  std::wstring folderPrefix_;
  Handle handle_;
  std::wstring path_;
};

DWORD WriteAll(HANDLE out, const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(out, data, size, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    data += written;
    size -= written;
  }
  return ERROR_SUCCESS;
}

// Reads to the end through one fixed buffer, so memory use does not depend
// on the file's size, and reports after every piece.
DWORD CopyContents(HANDLE in, HANDLE out, std::uint64_t total, const ProgressFunction& progress) {
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
  if (!buffer) return ERROR_NOT_ENOUGH_MEMORY;
  std::uint64_t done = 0;
  if (progress && !progress(done, total)) return ERROR_REQUEST_ABORTED;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buffer.get(), kBufferSize, &got, nullptr)) return GetLastError();
    if (got == 0) return ERROR_SUCCESS;
    if (const DWORD error = WriteAll(out, buffer.get(), got)) return error;
    done += got;
    if (progress && !progress(done, total > done ? total : done)) return ERROR_REQUEST_ABORTED;
  }
}

// The last-write time and the attributes, as the platform's copy carries
// them; the creation time is the copy's own.
DWORD CarryOverAttributes(HANDLE out, const BY_HANDLE_FILE_INFORMATION& source) {
  FILE_BASIC_INFO basic{};
  basic.LastWriteTime.LowPart = source.ftLastWriteTime.dwLowDateTime;
  basic.LastWriteTime.HighPart = static_cast<LONG>(source.ftLastWriteTime.dwHighDateTime);
  const DWORD attributes = source.dwFileAttributes & kCarriedAttributes;
  basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic)) return GetLastError();
  return ERROR_SUCCESS;
}

// Renames the open file: nobody can take it away between its last byte and
// its new name, as a close followed by a move by name would allow.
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

DWORD Publish(TemporaryFile& temp, const DestinationPlace& place, bool failIfExists) {
  const std::wstring destination = place.path();
  // Windows refuses to replace a read-only file, Wine does not: a look just
  // before the rename keeps a file made read-only meanwhile there as well.
  if (!failIfExists) {
    const DWORD attributes = GetFileAttributesW(destination.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
  }
  // Without replacing, the rename itself refuses an entry that is there,
  // also one that appeared a moment ago: no look beforehand could promise
  // that. With replacing, the old file goes in the same single step, unless
  // the Recycle Bin took it just before (see recycle_bin_api.h).
  const std::wstring secondName =
      failIfExists ? std::wstring() : win32_recycle::RecycleBeforeReplacing(temp.path(), destination);
  const DWORD error = RenameOpenFile(temp.handle(), destination, !failIfExists);
  if (error != ERROR_SUCCESS) return failIfExists && error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error;
  temp.Release();
  // Closing can still report a write a network drive held back. A new file
  // that lost bytes goes again; a replacement was flushed before the old
  // file went, so its contents are on the disk already.
  const DWORD closed = temp.Close();
  // Only now: while the file was open without sharing its deletion, no
  // name of it could go.
  win32_recycle::FinishReplacing(secondName);
  if (closed != ERROR_SUCCESS && failIfExists) {
    DeleteFileW(destination.c_str());
    return closed;
  }
  return ERROR_SUCCESS;
}

}  // namespace

std::uint32_t CheckFileName(std::wstring_view name) {
  if (name.empty()) return ERROR_INVALID_NAME;
  if (name.size() > kMaxNameLength) return ERROR_FILENAME_EXCED_RANGE;
  for (const wchar_t c : name) {
    // ":" would write a stream into another file; the rest are wildcards,
    // separators or characters no file name may hold.
    if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) return ERROR_INVALID_NAME;
  }
  // The system drops trailing dots and spaces, so such a name would be
  // written as another one ("a.txt." as "a.txt", ".." as the folder above).
  if (name.back() == L'.' || name.back() == L' ') return ERROR_INVALID_NAME;
  if (IsDeviceName(name)) return ERROR_INVALID_NAME;
  return ERROR_SUCCESS;
}

bool IsTemporaryName(std::wstring_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomLength + kTempSuffix.size()) return false;
  if (name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
  if (name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) return false;
  for (const wchar_t c : name.substr(kTempPrefix.size(), kTempRandomLength)) {
    const bool alnum = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
    if (!alnum) return false;
  }
  return true;
}

void SweepLeftovers(const std::wstring& folderPrefix) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = folderPrefix + std::wstring(kTempPrefix) + L"*" + std::wstring(kTempSuffix);
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (IsTemporaryName(found.cFileName)) RemoveLeftover(folderPrefix + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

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
  if (const DWORD error = CarryOverAttributes(temp.handle(), in.info)) return error;
  // Before a replacement only: without it, a power cut soon after the move
  // could leave the user's old file replaced by one whose blocks never
  // reached the disk. A new name puts nothing at stake.
  if (!failIfExists && !FlushFileBuffers(temp.handle())) return GetLastError();

  if (const auto& hook = BeforePublishHook()) hook(place.path());
  return Publish(temp, place, failIfExists);
}

}  // namespace win32_copy
