/*
 * Converts text between a code page and UTF-16 through the system's MultiByteToWideChar and
 * WideCharToMultiByte, each in two passes: the first asks for the length needed, the second fills
 * a buffer of exactly that size. The strict conversions give nothing when a byte sequence or
 * character has no counterpart. The lossy ones let the system substitute characters and give an
 * empty string on any failure. Both directions refuse texts too long for the int lengths the
 * system takes.
 */
#include "platform/win32/api/text_api.h"

#include <windows.h>

#include <climits>

namespace {

// The system calls take an int length, so a longer text would be cut short by the cast; it is
// refused instead.
bool FitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

std::optional<std::wstring> ToWide(unsigned codePage, std::string_view text, DWORD flags) {
  // An empty text is answered without a call, because the system reports a zero length as failure
  // (0).
  if (text.empty()) return std::wstring();
  if (!FitsInt(text.size())) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  // The filling pass must write exactly the units the sizing pass asked for; anything else counts
  // as failure.
  if (MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), needed) != needed) return std::nullopt;
  return wide;
}

// UTF-8 and UTF-7 take neither the best-fit switch nor the used-default
// flag; UTF-8 reports a character it cannot encode as an error instead.
bool IsUtf(unsigned codePage) { return codePage == CP_UTF8 || codePage == CP_UTF7; }

}  // namespace

unsigned SystemCodePage() { return GetACP(); }

bool IsMultiByteCodePage(unsigned codePage) {
  CPINFO info{};
  return GetCPInfo(codePage, &info) && info.MaxCharSize > 1;
}

std::optional<std::wstring> MultiByteToWide(unsigned codePage, std::string_view text) {
  return ToWide(codePage, text, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> WideToMultiByte(unsigned codePage, std::wstring_view text) {
  if (text.empty()) return std::string();
  if (!FitsInt(text.size())) return std::nullopt;
  const int size = static_cast<int>(text.size());
  // UTF-8 fails on a lone surrogate rather than writing U+FFFD. UTF-7 takes no flag. Other code
  // pages get no best-fit look-alikes, so an unmapped character becomes the default character,
  // which usedDefault then reports.
  const DWORD flags = IsUtf(codePage) ? (codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : 0) : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultFlag = IsUtf(codePage) ? nullptr : &usedDefault;
  const int needed = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, usedDefaultFlag);
  // usedDefault is already set by the sizing pass, so a text that cannot be held is refused before
  // any buffer is made.
  if (needed <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  if (WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), needed, nullptr, usedDefaultFlag) !=
          needed ||
      usedDefault) {
    return std::nullopt;
  }
  return bytes;
}

std::wstring MultiByteToWideLossy(unsigned codePage, std::string_view text) {
  // Flag 0: invalid bytes become U+FFFD instead of failing the call.
  return ToWide(codePage, text, 0).value_or(std::wstring());
}

std::string WideToMultiByteLossy(unsigned codePage, std::wstring_view text) {
  // An empty or oversized text gives the same empty string as a failed conversion.
  if (text.empty() || !FitsInt(text.size())) return std::string();
  const int size = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}
