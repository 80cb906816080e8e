#include "convert/copy_progress_texts.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

CString Number(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return CString(std::string(text));
}

CString Count(std::uint64_t value) { return CString(std::to_string(value)); }

}  // namespace

CString ByteCountText(std::uint64_t bytes) {
  constexpr double kKib = 1024.0;
  const double value = static_cast<double>(bytes);
  if (bytes < 1024) return Count(bytes) + CString(u8" バイト");
  if (value < kKib * kKib) return Number("%.1f KB", value / kKib);
  if (value < kKib * kKib * kKib) return Number("%.1f MB", value / (kKib * kKib));
  return Number("%.2f GB", value / (kKib * kKib * kKib));
}

CString BytesDoneText(std::uint64_t done, std::uint64_t total) {
  return ByteCountText(done) + CString(" / ") + ByteCountText(total);
}

CString TimeLeftText(std::optional<std::uint64_t> seconds) {
  const CString label(u8"残り時間: ");
  if (!seconds) return label + CString(u8"計算中...");
  const std::uint64_t s = *seconds;
  if (s < 60) return label + CString(u8"約 ") + Count(s) + CString(u8" 秒");
  if (s < 3600) return label + CString(u8"約 ") + Count(s / 60) + CString(u8" 分 ") + Count(s % 60) + CString(u8" 秒");
  return label + CString(u8"約 ") + Count(s / 3600) + CString(u8" 時間 ") + Count(s % 3600 / 60) + CString(u8" 分");
}

std::optional<std::uint64_t> EstimateSecondsLeft(std::uint64_t done, std::uint64_t total, double elapsedSeconds) {
  // The first moments of a copy say little about its pace.
  if (done == 0 || elapsedSeconds < 1.0 || done > total) return std::nullopt;
  const double pace = static_cast<double>(done) / elapsedSeconds;
  return static_cast<std::uint64_t>(std::ceil(static_cast<double>(total - done) / pace));
}
