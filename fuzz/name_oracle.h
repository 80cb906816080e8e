// The naming rules restated as plainly as they can be, from how the system
// reads a path, to hold the program's own answers against. Nothing here
// calls the program's searches or its character walk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/target_names.h"
#include "fuzz/fuzz_input.h"

namespace fuzz {

inline bool In(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Whether a character begins at each byte (and one past the end), walking
// from byte 0. Code page 932: a lead byte and a real trail byte are one
// character, and nothing else is. UTF-8: a lead byte and the continuation
// bytes it announces. Single-byte: every byte.
inline std::vector<bool> CharacterStarts(std::string_view text, const CodePage& codePage) {
  std::vector<bool> starts(text.size() + 1, false);
  std::size_t pos = 0;
  while (pos < text.size()) {
    starts[pos] = true;
    const auto byte = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (codePage.kind() == CodePage::Kind::kShiftJis) {
      if ((In(byte, 0x81, 0x9F) || In(byte, 0xE0, 0xFC)) && pos + 1 < text.size()) {
        const auto trail = static_cast<unsigned char>(text[pos + 1]);
        if (In(trail, 0x40, 0x7E) || In(trail, 0x80, 0xFC)) length = 2;
      }
    } else if (codePage.kind() == CodePage::Kind::kUtf8) {
      const std::size_t announced = In(byte, 0xC2, 0xDF) ? 2 : In(byte, 0xE0, 0xEF) ? 3 : In(byte, 0xF0, 0xF4) ? 4 : 1;
      bool whole = pos + announced <= text.size();
      for (std::size_t i = 1; whole && i < announced; ++i)
        whole = In(static_cast<unsigned char>(text[pos + i]), 0x80, 0xBF);
      if (whole) length = announced;
    }
    pos += length;
  }
  starts[text.size()] = true;
  return starts;
}

// A byte that is a character of its own and one of chars.
inline bool IsSingleByteCharacter(std::string_view text, const std::vector<bool>& starts, std::size_t pos,
                                  std::string_view chars) {
  return starts[pos] && starts[pos + 1] && chars.find(text[pos]) != std::string_view::npos;
}

// What separates folders as the system reads it: every "/" byte on POSIX;
// "\" and "/" characters on Windows.
inline bool IsSeparatorAt(std::string_view text, const std::vector<bool>& starts, std::size_t pos, const Setting& s) {
  if (s.style == PathStyle::kPosix) return text[pos] == '/';
  return IsSingleByteCharacter(text, starts, pos, "\\/");
}

// Position of the last folder separator, or npos.
inline std::size_t LastSeparator(std::string_view path, const Setting& s) {
  const std::vector<bool> starts = CharacterStarts(path, s.codePage);
  for (std::size_t pos = path.size(); pos-- > 0;) {
    if (IsSeparatorAt(path, starts, pos, s)) return pos;
  }
  return std::string_view::npos;
}

// The base name of a listed path: the file name after the last separator
// the program splits at ("\" on Windows, "/" on POSIX), up to its first ".".
inline std::string BaseName(std::string_view path, const Setting& s) {
  const std::vector<bool> starts = CharacterStarts(path, s.codePage);
  const char separator = PathSeparator(s.style);
  std::size_t fileStart = 0;
  for (std::size_t pos = 0; pos < path.size(); ++pos) {
    if (IsSingleByteCharacter(path, starts, pos, std::string_view(&separator, 1))) fileStart = pos + 1;
  }
  for (std::size_t pos = fileStart; pos < path.size(); ++pos) {
    if (IsSingleByteCharacter(path, starts, pos, ".")) return std::string(path.substr(fileStart, pos - fileStart));
  }
  return "";
}

inline std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Windows opens a device, not a file, for these names before the first
// ".", trailing spaces dropped, in any case; and for COM and LPT with the
// ISO 8859-1 superscripts one to three.
inline bool IsDeviceName(std::string_view name, const Setting& s) {
  const std::vector<bool> starts = CharacterStarts(name, s.codePage);
  std::size_t end = name.size();
  for (std::size_t pos = 0; pos < name.size(); ++pos) {
    if (IsSingleByteCharacter(name, starts, pos, ".")) {
      end = pos;
      break;
    }
  }
  while (end > 0 && name[end - 1] == ' ') --end;
  const std::string stem = AsciiUpper(name.substr(0, end));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (stem == device) return true;
  }
  if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
  const std::string digit = stem.substr(3);
  if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
  const bool latin1 = s.codePage.kind() == CodePage::Kind::kSingleByte;
  for (const char* superscript : {"\xB9", "\xB2", "\xB3"}) {
    const std::string utf8 = std::string("\xC2") + superscript;
    if ((latin1 && digit == superscript) || (s.codePage.kind() == CodePage::Kind::kUtf8 && digit == utf8)) return true;
  }
  return false;
}

// A name the copy may write into the folder it is joined to.
inline bool MayWrite(std::string_view name, const Setting& s) {
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return false;
  const std::vector<bool> starts = CharacterStarts(name, s.codePage);
  for (std::size_t pos = 0; pos < name.size(); ++pos) {
    if (IsSeparatorAt(name, starts, pos, s)) return false;
  }
  if (s.style == PathStyle::kPosix) return true;
  for (std::size_t pos = 0; pos < name.size(); ++pos) {
    if (IsSingleByteCharacter(name, starts, pos, "<>:\"|?*")) return false;
    if (starts[pos] && static_cast<unsigned char>(name[pos]) < 0x20) return false;
  }
  return name.back() != '.' && name.back() != ' ' && !IsDeviceName(name, s);
}

// One listed file through the rules as the conversion run applies them:
// its destination is the folder, the one separator joined in and a name
// that stays there, or it is refused; and refused only when the rules say.
inline void CheckDestination(const Setting& s, const std::string& folder, const std::string& source,
                             const std::string& extension) {
  const std::string where =
      "folder " + Escaped(folder) + ", source " + Escaped(source) + ", extension " + Escaped(extension);
  const CString base = target_names::GetBaseName(CString(source), s.style, s.codePage);
  const std::string expectedBase = BaseName(source, s);
  if (base.bytes() != expectedBase) {
    Fail(s, "base name " + Escaped(base.bytes()) + ", expected " + Escaped(expectedBase) + ": " + where);
  }

  const std::string name = expectedBase + extension;
  const std::string joined = folder + PathSeparator(s.style) + name;
  const bool allowed = MayWrite(name, s) && LastSeparator(joined, s) == folder.size();
  const std::optional<CString> destination =
      target_names::DestinationPathFor(CString(folder), base, CString(extension), s.style, s.codePage);
  if (destination.has_value() != allowed) {
    Fail(s, std::string(allowed ? "refused" : "allowed") + " the name " + Escaped(name) + ": " + where);
  }
  if (!destination) return;
  if (destination->bytes() != joined) Fail(s, "destination " + Escaped(destination->bytes()) + ": " + where);
}

}  // namespace fuzz
