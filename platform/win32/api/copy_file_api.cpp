// File copy on Windows. The new contents go to a hidden temporary file beside
// the destination and are moved into place only once complete, so a
// destination is always either as it was or the whole new file, whatever
// happens on the way (a full disk, an I/O error, the process killed).
#include "platform/win32/api/copy_file_api.h"

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "framework/windows_names.h"
#include "platform/copy_rules.h"
#include "platform/once_in_a_while.h"
#include "platform/win32/api/recycle_bin_api.h"

namespace win32_copy {
namespace {

FileCalls*& InstalledFileCalls() {
  static FileCalls* calls = nullptr;
  return calls;
}

FileCalls& Calls() {
  static FileCalls system;
  FileCalls* installed = InstalledFileCalls();
  return installed != nullptr ? *installed : system;
}

std::function<void(const std::wstring&)>& BeforePublishHook() {
  static std::function<void(const std::wstring&)> hook;
  return hook;
}

static_assert(copy_rules::kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(copy_rules::kErrorSharingViolation == ERROR_SHARING_VIOLATION);
static_assert(copy_rules::kErrorFileExists == ERROR_FILE_EXISTS);
static_assert(copy_rules::kErrorDirectory == ERROR_DIRECTORY);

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
  // Hands the handle over, to be closed by whoever takes it.
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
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

// The full path of path, "" when the system cannot make one.
std::wstring FullPath(const std::wstring& path) {
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::wstring();
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return std::wstring();
  full.resize(written);
  return full;
}

// path, in a form that still works with `more` characters added to it: a
// destination the system takes may lie within a few characters of MAX_PATH,
// and a temporary name beside it, or a stream's name after a file's, is
// longer. Past that limit the "\\?\" form of the full path serves.
std::wstring WithRoomFor(const std::wstring& path, std::size_t more) {
  if (path.size() + more < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0) return path;
  const std::wstring full = FullPath(path.empty() ? std::wstring(L".\\") : path);
  if (full.empty()) return path;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// What a temporary name adds to its folder, and room for the name of a
// stream after it.
constexpr std::size_t kTempNameRoom = copy_rules::kTempNameLength + 40;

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

// What is at the destination's name now, the entry itself: a symbolic link
// or junction is not followed. Whether it is the source is asked only when
// source is given.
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
  return copy_rules::NextRandom(state);
}

std::wstring RandomTempName() { return copy_rules::TempName<wchar_t>(NextRandom()); }

// The temporary file beside the destination; removed again unless it was
// put in place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& folderPrefix) : folderPrefix_(WithRoomFor(folderPrefix, kTempNameRoom)) {}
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
  DWORD Close() { return Calls().CloseFile(handle_.Release()); }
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

// Reads the file through one fixed buffer, so memory use does not depend on
// its size, and reports after every piece.
DWORD CopyContents(HANDLE in, HANDLE out, std::uint64_t total, const ProgressFunction& progress) {
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
  if (!buffer) return ERROR_NOT_ENOUGH_MEMORY;
  copy_rules::ProgressRules report(progress, total);
  if (!report.Start()) return ERROR_REQUEST_ABORTED;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buffer.get(), kBufferSize, &got, nullptr)) return GetLastError();
    if (got == 0) return report.Finish() ? ERROR_SUCCESS : ERROR_REQUEST_ABORTED;
    if (const DWORD error = WriteAll(out, buffer.get(), got)) return error;
    if (!report.Moved(got)) return ERROR_REQUEST_ABORTED;
  }
}

// The named data streams go with the contents, into the temporary file, so
// that the copy appears with all of them or not at all. The mark of the web
// (Zone.Identifier) is one: what makes Windows warn before it opens or runs
// a downloaded file. A copy without it would pass for a file made here.
DWORD CarryOverStreams(const std::wstring& source, const TemporaryFile& temp) {
  std::vector<std::wstring> streams;
  if (const DWORD error = Calls().StreamsToCarry(source, temp.handle(), streams)) return error;
  for (const std::wstring& stream : streams) {
    if (const DWORD error = Calls().CopyStream(source, temp.path(), stream)) return error;
  }
  return ERROR_SUCCESS;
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

std::uint32_t CheckFileName(std::wstring_view name) {
  if (name.size() > kMaxNameLength) return ERROR_FILENAME_EXCED_RANGE;
  return windows_names::Judge(Characters(name)) == windows_names::Verdict::kWritable ? ERROR_SUCCESS
                                                                                     : ERROR_INVALID_NAME;
}

void SweepLeftovers(const std::wstring& folderPrefixAsGiven) {
  using copy_rules::kTempPrefix, copy_rules::kTempSuffix;
  const std::wstring folderPrefix = WithRoomFor(folderPrefixAsGiven, kTempNameRoom);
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

std::uint32_t FileCalls::StreamsToCarry(const std::wstring& path, void* into, std::vector<std::wstring>& names) {
  WIN32_FIND_STREAM_DATA stream{};
  HANDLE search = FindFirstStreamW(path.c_str(), FindStreamInfoStandard, &stream, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // No stream at all, or a file system that has none (FAT, a network
    // share that does not say).
    if (error == ERROR_HANDLE_EOF || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
        error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_INVALID_PARAMETER) {
      return ERROR_SUCCESS;
    }
    return error;
  }
  DWORD error = ERROR_SUCCESS;
  do {
    // "::$DATA" is the file's own contents.
    if (std::wstring_view(stream.cStreamName) != L"::$DATA") names.emplace_back(stream.cStreamName);
  } while (FindNextStreamW(search, &stream));
  error = GetLastError();
  FindClose(search);
  if (error != ERROR_HANDLE_EOF) return error;
  // A file system without streams (a FAT stick) has nowhere to keep them;
  // refusing such copies would refuse every downloaded file there.
  DWORD flags = 0;
  if (!names.empty() && GetVolumeInformationByHandleW(static_cast<HANDLE>(into), nullptr, 0, nullptr, nullptr, &flags,
                                                      nullptr, 0) &&
      !(flags & FILE_NAMED_STREAMS)) {
    names.clear();
  }
  return ERROR_SUCCESS;
}

std::uint32_t FileCalls::CopyStream(const std::wstring& from, const std::wstring& to, const std::wstring& stream) {
  Handle in(CreateFileW(WithRoomFor(from, stream.size()).append(stream).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                        nullptr));
  if (!in.valid()) return GetLastError();
  Handle out(CreateFileW(WithRoomFor(to, stream.size()).append(stream).c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, 0, nullptr));
  if (!out.valid()) return GetLastError();
  char buffer[64 << 10];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in.get(), buffer, sizeof buffer, &got, nullptr)) return GetLastError();
    if (got == 0) break;
    if (const DWORD error = WriteAll(out.get(), buffer, got)) return error;
  }
  // A replacement's streams must be on the disk before the old file goes,
  // as its contents are.
  if (!FlushFileBuffers(out.get())) return GetLastError();
  return out.Close();
}

std::uint32_t FileCalls::CopyExtendedAttributes(void* from, void* to) {
  // BackupRead walks every stream of the source; only the extended
  // attributes are taken from it (the named data streams go their own way)
  // and given to BackupWrite as they came.
  const auto in = static_cast<HANDLE>(from);
  const auto out = static_cast<HANDLE>(to);
  constexpr DWORD kHeaderSize = offsetof(WIN32_STREAM_ID, cStreamName);
  void* reading = nullptr;
  void* writing = nullptr;
  DWORD error = ERROR_SUCCESS;
  std::vector<unsigned char> piece;
  for (;;) {
    piece.assign(kHeaderSize, 0);
    DWORD got = 0;
    if (!BackupRead(in, piece.data(), kHeaderSize, &got, FALSE, FALSE, &reading)) {
      error = GetLastError();
      break;
    }
    if (got == 0) break;
    if (got != kHeaderSize) {
      error = ERROR_READ_FAULT;
      break;
    }
    WIN32_STREAM_ID header{};
    std::memcpy(&header, piece.data(), kHeaderSize);
    // Extended attributes come to 64 KiB at most; other streams are skipped.
    const bool wanted = header.dwStreamId == BACKUP_EA_DATA && header.Size.QuadPart <= (LONGLONG{1} << 20);
    const DWORD rest = header.dwStreamNameSize + (wanted ? header.Size.LowPart : 0);
    piece.resize(kHeaderSize + rest);
    if (rest > 0 && (!BackupRead(in, piece.data() + kHeaderSize, rest, &got, FALSE, FALSE, &reading) || got != rest)) {
      error = got != rest ? ERROR_READ_FAULT : GetLastError();
      break;
    }
    if (!wanted) {
      DWORD low = 0, high = 0;
      if (header.Size.QuadPart > 0 &&
          !BackupSeek(in, header.Size.LowPart, static_cast<DWORD>(header.Size.HighPart), &low, &high, &reading)) {
        error = GetLastError();
        break;
      }
      continue;
    }
    DWORD written = 0;
    if (!BackupWrite(out, piece.data(), static_cast<DWORD>(piece.size()), &written, FALSE, FALSE, &writing) ||
        written != piece.size()) {
      error = written != piece.size() ? ERROR_WRITE_FAULT : GetLastError();
      break;
    }
  }
  DWORD unused = 0;
  if (reading != nullptr) BackupRead(in, nullptr, 0, &unused, TRUE, FALSE, &reading);
  if (writing != nullptr) BackupWrite(out, nullptr, 0, &unused, TRUE, FALSE, &writing);
  // A file system, or a system, that offers none of this has none to keep.
  if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED) {
    return ERROR_SUCCESS;
  }
  return error;
}

std::uint32_t FileCalls::CloseFile(void* handle) {
  return CloseHandle(static_cast<HANDLE>(handle)) ? ERROR_SUCCESS : GetLastError();
}

void SetFileCalls(FileCalls* calls) { InstalledFileCalls() = calls; }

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
