/*
 * Opens a program file as a data image and reads its resources through the system loader without
 * running it. The constructor converts the path, maps the file and copies the version resource
 * once into version_. String, Icon and Manifest read the mapped module on each call, while Version
 * and VersionString parse only that copy. A missing resource gives an empty or default answer, and
 * the destructor frees the mapping.
 */
#include "tests/win32/resource_reader.h"

#include <windows.h>

#include "platform/win32/api/text_api.h"

#include <cstring>

namespace {

std::wstring Wide(const std::string& utf8) { return MultiByteToWideLossy(CP_UTF8, utf8); }

std::string Utf8(const wchar_t* wide, int length) {
  return WideToMultiByteLossy(CP_UTF8, std::wstring_view(wide, static_cast<std::size_t>(length)));
}

std::wstring WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return Wide(path);
  std::wstring wide = L"Z:" + Wide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

std::vector<std::uint8_t> RawResource(HMODULE module, LPCWSTR type, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  return std::vector<std::uint8_t>(data, data + SizeofResource(module, found));
}

}  // namespace

ResourceReader::ResourceReader(const std::string& path) {
  const std::wstring file = WindowsPath(path);
  // Both flags map the file only so its resources can be read; none of its code runs.
  module_ = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module_ == nullptr) return;
  // Type 16 is the version resource. Its bytes are copied here so that VerQueryValueW can later
  // point into version_ rather than into the module.
  version_ = RawResource(static_cast<HMODULE>(module_), MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1));
}

ResourceReader::~ResourceReader() {
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
}

std::string ResourceReader::String(unsigned id) const {
  const wchar_t* text = nullptr;
  // With a buffer size of zero, LoadStringW stores a pointer to the string inside the resource
  // instead of copying it. That text is not ended by a zero, so the returned length is what bounds
  // the conversion.
  const int length = LoadStringW(static_cast<HMODULE>(module_), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? Utf8(text, length) : std::string();
}

VersionRecord ResourceReader::Version() const {
  VersionRecord record;
  if (version_.empty()) return record;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(version_.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || fixed == nullptr) {
    return record;
  }
  record.found = true;
  record.fileVersion = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                        HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
  record.productVersion = {HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                           HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)};
  record.flagsMask = fixed->dwFileFlagsMask;
  record.flags = fixed->dwFileFlags;
  record.os = fixed->dwFileOS;
  record.type = fixed->dwFileType;
  record.subtype = fixed->dwFileSubtype;
  DWORD* translation = nullptr;
  if (VerQueryValueW(version_.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size) &&
      size >= 4) {
    record.translation = *translation;
  }
  return record;
}

std::optional<std::string> ResourceReader::VersionString(const std::string& block, const std::string& key) const {
  if (version_.empty()) return std::nullopt;
  const std::wstring query = L"\\StringFileInfo\\" + Wide(block) + L"\\" + Wide(key);
  wchar_t* value = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(version_.data(), query.c_str(), reinterpret_cast<void**>(&value), &size)) return std::nullopt;
  // The size counts characters and can include ending zeros. These are dropped, so an empty value
  // comes back as an empty string rather than as a zero character.
  int length = static_cast<int>(size);
  while (length > 0 && value[length - 1] == L'\0') --length;
  return Utf8(value, length);
}

IconGroup ResourceReader::Icon(unsigned id) const {
  IconGroup group;
  HMODULE module = static_cast<HMODULE>(module_);
  const std::vector<std::uint8_t> directory = RawResource(module, RT_GROUP_ICON, MAKEINTRESOURCEW(id));
  // The group directory is a 6-byte header, whose bytes 4-5 hold the image count, followed by
  // 14-byte entries. Only the first entry is read, so anything shorter than one entry gives an
  // all-zero group.
  if (directory.size() < 6 + 14) return group;
  group.images = directory[4] | (directory[5] << 8);
  const std::uint8_t* entry = directory.data() + 6;
  // In the icon format, a stored width or height of 0 stands for 256.
  group.width = entry[0] ? entry[0] : 256;
  group.height = entry[1] ? entry[1] : 256;
  group.bitCount = entry[6] | (entry[7] << 8);
  // Bytes 12-13 of the entry give the id of the RT_ICON resource that holds the image's own bytes;
  // their count goes into bytes.
  const unsigned imageId = entry[12] | (entry[13] << 8);
  group.bytes = static_cast<int>(RawResource(module, RT_ICON, MAKEINTRESOURCEW(imageId)).size());
  return group;
}

std::string ResourceReader::Manifest() const {
  const std::vector<std::uint8_t> data = RawResource(static_cast<HMODULE>(module_), RT_MANIFEST, MAKEINTRESOURCEW(1));
  return std::string(data.begin(), data.end());
}
