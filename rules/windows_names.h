// What Windows makes of a file name, the last part of a path: the one set of
// rules that both the naming of a copy and the Windows copy itself go by, so
// that a name one of them takes can never be refused by the other.
// Standard C++ only, and none of the framework's Windows-like names: the
// Win32 layer includes it beside <windows.h>.
#pragma once

#include <string_view>

namespace windows_names {

// Devices in every folder, in any letter case, whatever follows the name's
// first "." and whatever spaces come before that dot: "nul.txt" and
// "Con .tar.gz" are devices too.
inline constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
// These followed by one of kDeviceDigits are devices as well.
inline constexpr std::string_view kNumberedDevices[] = {"COM", "LPT"};
// 0 to 9, and the superscripts 1, 2 and 3 that Windows counts as digits there.
inline constexpr char32_t kDeviceDigits[] = {U'0', U'1', U'2', U'3', U'4', U'5', U'6',
                                             U'7', U'8', U'9', U'\u00B9', U'\u00B2', U'\u00B3'};
// Refused anywhere in a name, as are the control characters below 0x20:
// ":" would name a stream of another file, the rest are wildcards,
// separators or characters no file name may hold.
inline constexpr std::string_view kRefusedCharacters = "<>:\"/\\|?*";
// Dropped from a name's end by the system, which would then write another
// file than the one named ("a.txt." as "a.txt", ".." as the folder above).
inline constexpr std::string_view kDroppedAtTheEnd = ". ";

enum class Verdict { kWritable, kEmpty, kRefusedCharacter, kDroppedAtTheEnd, kDevice };

namespace detail {

constexpr char32_t AsciiUpper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

constexpr bool EqualsIgnoringAsciiCase(std::u32string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != static_cast<char32_t>(static_cast<unsigned char>(upper[i]))) return false;
  }
  return true;
}

constexpr bool IsOneOf(char32_t c, std::string_view set) {
  for (const char member : set) {
    if (c == static_cast<char32_t>(static_cast<unsigned char>(member))) return true;
  }
  return false;
}

}  // namespace detail

// Whether the name reaches a device rather than a file.
constexpr bool IsDevice(std::u32string_view name) {
  std::u32string_view stem = name.substr(0, name.find(U'.'));
  while (!stem.empty() && stem.back() == U' ') stem.remove_suffix(1);
  for (const std::string_view device : kDevices) {
    if (detail::EqualsIgnoringAsciiCase(stem, device)) return true;
  }
  for (const std::string_view device : kNumberedDevices) {
    if (stem.size() != device.size() + 1 || !detail::EqualsIgnoringAsciiCase(stem.substr(0, device.size()), device)) continue;
    for (const char32_t digit : kDeviceDigits) {
      if (stem.back() == digit) return true;
    }
  }
  return false;
}

// The verdict on a name given as its characters. Only ASCII and the three
// superscripts matter here: any other character may be given as any value
// above 0x7F.
constexpr Verdict Judge(std::u32string_view name) {
  if (name.empty()) return Verdict::kEmpty;
  for (const char32_t c : name) {
    if (c < 0x20 || detail::IsOneOf(c, kRefusedCharacters)) return Verdict::kRefusedCharacter;
  }
  if (detail::IsOneOf(name.back(), kDroppedAtTheEnd)) return Verdict::kDroppedAtTheEnd;
  if (IsDevice(name)) return Verdict::kDevice;
  return Verdict::kWritable;
}

}  // namespace windows_names
