// Reads a program file's resources through the system (as data, without
// running it). Plain C++ types only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct VersionRecord {
  bool found = false;
  std::vector<unsigned> fileVersion, productVersion;
  std::uint32_t flagsMask = 0, flags = 0, os = 0, type = 0, subtype = 0;
  std::uint32_t translation = 0;  // language in the low word, code page in the high word
};

struct IconGroup {
  int images = 0;
  int width = 0, height = 0, bitCount = 0, bytes = 0;  // of the first image
};

class ResourceReader {
 public:
  // path: a Windows path, or a POSIX one (taken as Wine's Z: drive).
  explicit ResourceReader(const std::string& path);
  ~ResourceReader();
  bool IsOpen() const { return module_ != nullptr; }

  std::string String(unsigned id) const;  // UTF-8; empty when missing
  VersionRecord Version() const;
  std::optional<std::string> VersionString(const std::string& block, const std::string& key) const;  // UTF-8
  IconGroup Icon(unsigned id) const;
  std::string Manifest() const;

 private:
  void* module_ = nullptr;
  std::vector<std::uint8_t> version_;
};
