// Moving the Windows copy's contents, and carrying over its streams,
// extended attributes and attributes.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/api/copy_contents_internal.h"
#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/api/copy_handle_internal.h"
#include "platform/win32/api/copy_places_internal.h"
#include "platform/win32/api/copy_temporary_file_internal.h"
#include "platform/win32/api/system_api.h"
#include "rules/copy_rules.h"

namespace win32_copy {
namespace {

FileCalls*& InstalledFileCalls() {
  static FileCalls* calls = nullptr;
  return calls;
}

// Large enough that a big file costs few system calls, small enough that a
// progress report (and with it a cancel) comes many times a second even
// from a slow disk. Measured under Wine, 64-512 KiB copy as fast as
// CopyFileW, and 1 MiB pieces noticeably slower.
constexpr DWORD kBufferSize = DWORD{256} << 10;

// What a copy carries over besides the contents, as the platform's copy does.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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

}  // namespace

FileCalls& Calls() {
  static FileCalls system;
  FileCalls* installed = InstalledFileCalls();
  return installed != nullptr ? *installed : system;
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

DWORD CarryOverStreams(const std::wstring& source, const TemporaryFile& temp) {
  std::vector<std::wstring> streams;
  if (const DWORD error = Calls().StreamsToCarry(source, temp.handle(), streams)) return error;
  for (const std::wstring& stream : streams) {
    if (const DWORD error = Calls().CopyStream(source, temp.path(), stream)) return error;
  }
  return ERROR_SUCCESS;
}

DWORD CarryOverAttributes(HANDLE out, const BY_HANDLE_FILE_INFORMATION& source) {
  FILE_BASIC_INFO basic{};
  basic.LastWriteTime.LowPart = source.ftLastWriteTime.dwLowDateTime;
  basic.LastWriteTime.HighPart = static_cast<LONG>(source.ftLastWriteTime.dwHighDateTime);
  const DWORD attributes = source.dwFileAttributes & kCarriedAttributes;
  basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic)) return GetLastError();
  return ERROR_SUCCESS;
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
  Handle in(CreateFileW(LongPathForm(from, stream.size()).append(stream).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                        nullptr));
  if (!in.valid()) return GetLastError();
  Handle out(CreateFileW(LongPathForm(to, stream.size()).append(stream).c_str(), GENERIC_WRITE, 0, nullptr,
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

}  // namespace win32_copy
