#include "convert/copy_progress_texts.h"

#include <cmath>
#include <string>

#include "framework/texts.h"
#include "res/resource.h"

namespace {

CString Count(std::uint64_t value) { return CString(std::to_string(value)); }

// bytes in units of 2^shift as a whole count of tenths or hundredths
// (scale 10 or 100): rounded to the nearest, and a size that lies halfway
// (1.25 KB) to the even count, as the C library prints such a fraction.
// In whole numbers, so that every size is exact.
std::uint64_t RoundedInUnits(std::uint64_t bytes, int shift, std::uint64_t scale) {
  const std::uint64_t unit = std::uint64_t{1} << shift;
  const std::uint64_t scaledRest = (bytes & (unit - 1)) * scale;
  std::uint64_t count = (bytes >> shift) * scale + scaledRest / unit;
  const std::uint64_t remainder = scaledRest % unit;
  if (remainder * 2 > unit || (remainder * 2 == unit && count % 2 == 1)) ++count;
  return count;
}

// "1023.9", "1,50": a count of tenths or hundredths, with the language's
// decimal separator.
CString Decimal(std::uint64_t scaled, std::uint64_t scale) {
  std::string fraction = std::to_string(scaled % scale);
  fraction.insert(0, std::to_string(scale).size() - 1 - fraction.size(), '0');
  return CString(std::to_string(scaled / scale)) + LoadText(IDS_DECIMAL_SEPARATOR) + CString(fraction);
}

}  // namespace

CString ByteCountText(std::uint64_t bytes) {
  if (bytes < 1024) return LoadCountedText(IDS_SIZE_BYTES, bytes);
  // The unit is the one the figure as shown belongs to: a size that
  // rounds to 1024.0 of one unit is shown as 1.0 of the next.
  constexpr std::uint64_t kTenths = 10;
  constexpr std::uint64_t kHundredths = 100;
  if (const std::uint64_t kb = RoundedInUnits(bytes, 10, kTenths); kb < 1024 * kTenths) {
    return LoadText(IDS_SIZE_KB, {{u8"size", Decimal(kb, kTenths)}});
  }
  if (const std::uint64_t mb = RoundedInUnits(bytes, 20, kTenths); mb < 1024 * kTenths) {
    return LoadText(IDS_SIZE_MB, {{u8"size", Decimal(mb, kTenths)}});
  }
  return LoadText(IDS_SIZE_GB, {{u8"size", Decimal(RoundedInUnits(bytes, 30, kHundredths), kHundredths)}});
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
