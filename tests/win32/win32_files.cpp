/*
 * Gives file tests a scratch folder and ways to build, read and compare files through Win32 calls.
 * A Folder makes a uniquely named directory under the temp path and removes its whole tree when
 * destroyed; the free functions write exact bytes or a seeded pseudo-random pattern, make deep
 * paths, take a 64-bit checksum and gather a FileState snapshot for before-and-after comparison.
 * Listings are sorted and can be split by copy_rules::IsTempName. The last group reads the trash
 * under XDG_DATA_HOME, which Wine uses for the Recycle Bin, and finds which entries came from a
 * given Folder by matching its name in each .trashinfo file's Path line.
 */
#include "tests/win32/win32_files.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "rules/copy_rules.h"

namespace win32_test {
namespace {

// One MiB: the unit both of WritePattern's generated blocks and of Checksum's reads.
constexpr DWORD kChunk = DWORD{1} << 20;

// A xorshift step followed by a multiply; the same starting state always yields the same sequence
// of words.
std::uint64_t Next(std::uint64_t& state) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 0x2545F4914F6CDD1DULL;
}

// Takes a path without a trailing backslash. Attributes are reset first so read-only files and
// folders can be deleted.
void RemoveTree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileW(path.c_str());
    return;
  }
  // A reparse point is removed as the link itself without descending into it, so nothing is
  // deleted through a junction or link.
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    for (const std::wstring& name : Names(path + L"\\")) RemoveTree(path + L"\\" + name);
  }
  RemoveDirectoryW(path.c_str());
}

HANDLE OpenForReading(const std::wstring& path) {
  // Shares read, write and delete so files another handle holds open can still be read; backup
  // semantics lets the same call open a directory.
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::uint64_t Join(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

}  // namespace

Folder::Folder() {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  // Counts Folders made in this process, so two in one test get different names.
  static unsigned counter = 0;
  // Wine hands out process ids again soon, and the Recycle Bin outlives a
  // test: a token of this process's start keeps names of folders whose
  // files are recycled from being met again by a later test.
  static const std::wstring token = [] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return std::to_wstring(static_cast<unsigned long long>(now.QuadPart) % 1000000007ULL);
  }();
  for (;;) {
    path_ = std::wstring(temp) + L"tolvane-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + token + L"-" +
            std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
  // path_ ends with a backslash so callers can append names directly; the destructor strips it
  // again for RemoveTree.
  path_ += L"\\";
}

Folder::~Folder() { RemoveTree(path_.substr(0, path_.size() - 1)); }

bool MakeFolder(const std::wstring& path) { return CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

std::wstring MakeDeepFolder(const Folder& folder, std::size_t length) {
  std::wstring path = folder.path().substr(0, folder.path().size() - 1);
  const std::wstring level = L"\\\u6DF1\u3044\u968E\u5C64\u306E\u30D5\u30A9\u30EB\u30C0abcdefghijk";  // 深い階層のフォルダ
  // Each level adds 21 UTF-16 units; the +1 keeps room for a final backslash and tail. Example:
  // from a 40-unit folder path, length 100 adds levels to 61 and 82, then a backslash and 17 'x'
  // reach exactly 100.
  while (length > path.size() + level.size() + 1) {
    path += level;
    if (!CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr)) return L"";
  }
  if (path.size() < length) {
    path += L'\\' + std::wstring(length - path.size() - 1, L'x');
    if (!CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr)) return L"";
  }
  // Returns an empty string when any folder cannot be made or when length is below the folder's
  // own path length.
  return path.size() == length ? path : L"";
}

bool RemoveFile(const std::wstring& path) {
  // A file already missing counts as removed; GetLastError is only read after DeleteFileW failed.
  return DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file; no sharing is allowed while it is written.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool WritePattern(const std::wstring& path, std::uint64_t size, std::uint64_t seed) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The multiply and +1 spread nearby seeds apart before the first step.
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
  std::vector<std::uint64_t> words(kChunk / sizeof(std::uint64_t));
  bool ok = true;
  while (ok && size > 0) {
    // A whole chunk is generated even when fewer bytes remain, so a shorter file of the same seed
    // is a prefix of a longer one; 2.5 MiB writes two full chunks and half a third.
    for (auto& word : words) word = Next(state);
    const DWORD count = static_cast<DWORD>(std::min<std::uint64_t>(size, kChunk));
    DWORD written = 0;
    ok = WriteFile(file, words.data(), count, &written, nullptr) && written == count;
    size -= count;
  }
  CloseHandle(file);
  return ok;
}

std::optional<std::uint64_t> Checksum(const std::wstring& path) {
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<unsigned char> buffer(kChunk);
  // Each full 8-byte word is mixed with an xor, a multiply and a shift; leftover bytes of a read
  // are mixed one at a time.
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  std::uint64_t length = 0;
  DWORD got = 0;
  BOOL ok = TRUE;
  while ((ok = ReadFile(file, buffer.data(), kChunk, &got, nullptr)) && got > 0) {
    std::size_t pos = 0;
    for (; pos + 8 <= got; pos += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, buffer.data() + pos, 8);
      hash = (hash ^ word) * 0x100000001B3ULL;
      hash ^= hash >> 31;
    }
    for (; pos < got; ++pos) hash = (hash ^ buffer[pos]) * 0x100000001B3ULL;
    length += got;
  }
  CloseHandle(file);
  // A failed read gives nullopt; an empty file gives the starting value, since its length is 0.
  if (!ok) return std::nullopt;
  // Mixing in the total length keeps files that differ only in trailing zero bytes apart.
  return hash ^ (length * 0x9E3779B97F4A7C15ULL);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::uint32_t Attributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

bool SetLastWriteTime(const std::wstring& path, std::uint64_t time) {
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The 64-bit time is FILETIME's two halves, low half first; nullptr leaves creation and access
  // times unchanged.
  FILETIME write{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
  const BOOL ok = SetFileTime(file, nullptr, nullptr, &write);
  CloseHandle(file);
  return ok != FALSE;
}

std::optional<std::uint64_t> FileId(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  // Combines the volume's serial number with the file index, which follows a file through renames
  // on its volume; backup semantics lets directories be identified too.
  return (std::uint64_t{info.dwVolumeSerialNumber} << 40) ^ Join(info.nFileIndexHigh, info.nFileIndexLow);
}

FileState StateOf(const std::wstring& path) {
  FileState state;
  state.exists = Exists(path);
  // A missing path yields only exists=false, leaving every other field at its default.
  if (!state.exists) return state;
  state.id = FileId(path);
  state.attributes = Attributes(path);
  // Directories get no checksum; lastWrite stays at its default if the attribute query fails.
  if (!(state.attributes & FILE_ATTRIBUTE_DIRECTORY)) state.sum = Checksum(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    state.lastWrite = Join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  }
  return state;
}

std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data{};
  // folder must end with a backslash, since "*" is appended directly; a missing folder gives an
  // empty list.
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  // Sorted by UTF-16 value, so two listings of the same contents compare equal.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::wstring> NamesWithoutTemps(const std::wstring& folder) {
  std::vector<std::wstring> names = Names(folder);
  std::erase_if(names, [](const std::wstring& name) { return copy_rules::IsTempName<wchar_t>(name); });
  return names;
}

std::vector<std::wstring> TempNames(const std::wstring& folder) {
  std::vector<std::wstring> names = Names(folder);
  std::erase_if(names, [](const std::wstring& name) { return !copy_rules::IsTempName<wchar_t>(name); });
  return names;
}

int RemoveTemps(const std::wstring& folder) {
  int removed = 0;
  for (const std::wstring& name : TempNames(folder)) {
    // Read-only and other attributes are cleared first so DeleteFileW can remove the file; only
    // deleted ones are counted.
    SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    if (DeleteFileW((folder + name).c_str())) ++removed;
  }
  return removed;
}

std::string Narrow(const std::wstring& text) {
  // First pass sizes the output, second fills it; empty input or a failed conversion gives an
  // empty string.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring WineTrash() {
  wchar_t data[4096];
  const DWORD length = GetEnvironmentVariableW(L"XDG_DATA_HOME", data, 4096);
  // Empty when the variable is unset, does not fit the 4096-unit buffer (the returned length is
  // then at least the size), or is not an absolute Unix path.
  if (length == 0 || length >= 4096 || data[0] != L'/') return L"";
  // Z: is taken to map the Unix root, so the Unix path becomes a Windows one once slashes turn
  // into backslashes.
  std::wstring path = L"Z:" + std::wstring(data, length) + L"/Trash/";
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

namespace {

// "/tolvane-test-…/": how the info files of a folder's entries name it.
std::string TrashMarker(const Folder& folder) {
  std::wstring folderName = folder.path().substr(0, folder.path().size() - 1);
  // Strips the trailing backslash, then keeps the last component, e.g. "tolvane-test-12-345-1",
  // giving "/tolvane-test-12-345-1/".
  folderName = folderName.substr(folderName.find_last_of(L'\\') + 1);
  return "/" + Narrow(folderName) + "/";
}

// "%E8%A1%A8" -> the bytes of 表.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two hex digits after '%' become one byte and the index skips past them; "a%20b" yields 'a',
    // a space, 'b'.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> RecycledPlaces(const Folder& folder) {
  const std::wstring trash = WineTrash();
  const std::string marker = TrashMarker(folder);
  std::vector<std::string> places;
  for (const std::wstring& name : Names(trash + L"info\\")) {
    const std::optional<std::string> info = ReadBytes(trash + L"info\\" + name);
    // Matches the Path key only after a newline, as it follows the "[Trash Info]" header line.
    const std::size_t start = info ? info->find("\nPath=") : std::string::npos;
    if (start == std::string::npos) continue;
    const std::size_t end = info->find('\n', start + 1);
    // start + 6 skips "\nPath="; without a later newline the rest of the file is taken.
    const std::string path = PercentDecoded(info->substr(start + 6, end == std::string::npos ? end : end - start - 6));
    const std::size_t at = path.find(marker);
    // Keeps the original path from the folder's name on, e.g. "tolvane-test-12-345-1/sub/a.txt".
    if (at != std::string::npos) places.push_back(path.substr(at + 1));
  }
  std::sort(places.begin(), places.end());
  return places;
}

Recycled RecycledFrom(const Folder& folder) {
  const std::wstring trash = WineTrash();
  const std::string marker = TrashMarker(folder);
  Recycled found;
  for (const std::wstring& name : Names(trash + L"files\\")) {
    const std::optional<std::string> info = ReadBytes(trash + L"info\\" + name + L".trashinfo");
    if (!info) {
      ++found.withoutInfo;
      continue;
    }
    // The marker is searched in the raw, undecoded info; the folder name holds only ASCII letters,
    // digits and hyphens, which percent-encoding leaves as they are.
    if (info->find("\nPath=") == std::string::npos || info->find(marker) == std::string::npos) continue;
    // An unreadable recycled file counts with a checksum of 0.
    found.sums.push_back(Checksum(trash + L"files\\" + name).value_or(0));
    found.names.push_back(name);
  }
  // Sums are sorted so comparisons do not depend on listing order; names keep Names' sorted order,
  // so a name and its sum may no longer share an index.
  std::sort(found.sums.begin(), found.sums.end());
  return found;
}

}  // namespace win32_test
