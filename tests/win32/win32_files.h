// Real files for the Windows copy's tests, through the wide API: a fresh
// folder per test, contents made and compared by checksum, and what a folder
// holds apart from the copy's own temporary files. Plain C++ types, so that
// tests of the framework's CopyFile, which must not see <windows.h>, can use
// it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win32_test {

// A fresh folder under the system's temporary folder, removed with
// everything in it (read-only files too) when the object goes.
class Folder {
 public:
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The folder with a trailing "\".
  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + name; }

 private:
  std::wstring path_;
};

bool MakeFolder(const std::wstring& path);
// A folder whose path is exactly length UTF-16 units (without a trailing
// "\"), made in folder with every folder on the way: Japanese names of
// twenty units, and one to fill up. Empty when it cannot be made.
std::wstring MakeDeepFolder(const Folder& folder, std::size_t length);
bool RemoveFile(const std::wstring& path);  // true also when there was none
bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);

// size bytes of a pattern that differs for every seed, a chunk at a time.
bool WritePattern(const std::wstring& path, std::uint64_t size, std::uint64_t seed);
// A checksum of the file's bytes; nullopt when it cannot be read.
std::optional<std::uint64_t> Checksum(const std::wstring& path);

bool Exists(const std::wstring& path);  // the entry itself
// The attributes; kNoAttributes when the entry cannot be looked at.
inline constexpr std::uint32_t kNoAttributes = 0xFFFFFFFF;
std::uint32_t Attributes(const std::wstring& path);
// Times in 100 ns units since 1601, as the system counts them.
bool SetLastWriteTime(const std::wstring& path, std::uint64_t time);

// Volume serial and file index: one value per file, whatever its name.
std::optional<std::uint64_t> FileId(const std::wstring& path);

// What a file looks like, to show that something left it exactly as it was.
struct FileState {
  bool exists = false;
  std::optional<std::uint64_t> id;
  std::optional<std::uint64_t> sum;
  std::uint32_t attributes = kNoAttributes;
  std::uint64_t lastWrite = 0;
  bool operator==(const FileState&) const = default;
};
FileState StateOf(const std::wstring& path);

// The names in a folder, sorted, without "." and "..".
std::vector<std::wstring> Names(const std::wstring& folder);
std::vector<std::wstring> NamesWithoutTemps(const std::wstring& folder);
std::vector<std::wstring> TempNames(const std::wstring& folder);
// Removes the copy's leftovers; how many there were.
int RemoveTemps(const std::wstring& folder);

// The trash Wine keeps its Recycle Bin in ($XDG_DATA_HOME/Trash), as a
// Windows path (Z: is the Linux root); empty when not under Wine.
std::wstring WineTrash();

// The entries of that trash whose info file names a file in folder: their
// checksums (sorted) and names; and how many entries have no info file.
struct Recycled {
  std::vector<std::uint64_t> sums;
  std::vector<std::wstring> names;
  int withoutInfo = 0;
};
Recycled RecycledFrom(const Folder& folder);
// The original places the trash's info files give for the entries from
// folder (or a folder in it), decoded, from folder's own name on:
// "tolvane-test-1-2-3/sub/a.txt".
std::vector<std::string> RecycledPlaces(const Folder& folder);

// UTF-8 for test messages.
std::string Narrow(const std::wstring& text);

}  // namespace win32_test
