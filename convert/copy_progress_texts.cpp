#include "convert/copy_progress_texts.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/texts.h"
#include "res/resource.h"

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
  if (bytes < 1024) return LoadText(IDS_SIZE_BYTES, {{u8"count", Count(bytes)}});
  if (value < kKib * kKib) return LoadText(IDS_SIZE_KB, {{u8"size", Number("%.1f", value / kKib)}});
  if (value < kKib * kKib * kKib) return LoadText(IDS_SIZE_MB, {{u8"size", Number("%.1f", value / (kKib * kKib))}});
  return LoadText(IDS_SIZE_GB, {{u8"size", Number("%.2f", value / (kKib * kKib * kKib))}});
}

CString BytesDoneText(std::uint64_t done, std::uint64_t total) {
  return LoadText(IDS_SIZE_DONE, {{u8"done", ByteCountText(done)}, {u8"total", ByteCountText(total)}});
}

CString TimeLeftText(std::optional<std::uint64_t> seconds) {
  if (!seconds) return LoadText(IDS_TIME_LEFT_UNKNOWN);
  const std::uint64_t s = *seconds;
  if (s < 60) return LoadText(IDS_TIME_LEFT_SECONDS, {{u8"seconds", Count(s)}});
  if (s < 3600) return LoadText(IDS_TIME_LEFT_MINUTES, {{u8"minutes", Count(s / 60)}, {u8"seconds", Count(s % 60)}});
  return LoadText(IDS_TIME_LEFT_HOURS, {{u8"hours", Count(s / 3600)}, {u8"minutes", Count(s % 3600 / 60)}});
}

CString CancellingText() { return LoadText(IDS_CANCELLING); }

std::optional<std::uint64_t> EstimateSecondsLeft(std::uint64_t done, std::uint64_t total, double elapsedSeconds) {
  // The first moments of a copy say little about its pace.
  if (done == 0 || elapsedSeconds < 1.0 || done > total) return std::nullopt;
  const double pace = static_cast<double>(done) / elapsedSeconds;
  return static_cast<std::uint64_t>(std::ceil(static_cast<double>(total - done) / pace));
}
