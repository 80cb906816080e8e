/*
 * Formats benchmark figures as text and prints rows as an aligned table. PrintTable widens each
 * column to its longest cell, header included, then writes the header, a dashed rule and every
 * row. RatioRow turns two medians into a row through a formatter such as Seconds or Mib.
 */
#include "bench/table.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace bench {

namespace {

// Column widths count characters, not bytes, so that "≤" lines up.
std::size_t Width(const std::string& text) {
  // Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx): "≤ 1.20" is 8 bytes but 6
  // characters.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Needs width of at least Width(text); PrintTable's widths are column maxima, so this holds.
std::string Pad(const std::string& text, std::size_t width) { return text + std::string(width - Width(text), ' '); }

}  // namespace

void PrintTable(std::ostream& out, const std::vector<Row>& rows) {
  const Row header{"benchmark", "tolvane", "reference", "ratio", "goal", "met"};
  std::vector<std::size_t> widths(6, 0);
  const auto fields = [](const Row& r) {
    return std::vector<const std::string*>{&r.benchmark, &r.tolvane, &r.reference, &r.ratio, &r.goal, &r.met};
  };
  for (const Row* r : {&header}) {
    auto f = fields(*r);
    for (std::size_t i = 0; i < 6; ++i) widths[i] = std::max(widths[i], Width(*f[i]));
  }
  for (const Row& r : rows) {
    auto f = fields(r);
    for (std::size_t i = 0; i < 6; ++i) widths[i] = std::max(widths[i], Width(*f[i]));
  }
  const auto line = [&](const Row& r) {
    auto f = fields(r);
    std::string text;
    // The last column is left unpadded, so no line ends in spaces.
    for (std::size_t i = 0; i < 6; ++i) text += (i ? " | " : "") + Pad(*f[i], i == 5 ? Width(*f[i]) : widths[i]);
    out << text << '\n';
  };
  line(header);
  std::string rule;
  // "-|-" is as wide as " | ", so the rule lines up with the cells.
  for (std::size_t i = 0; i < 6; ++i) rule += (i ? "-|-" : "") + std::string(widths[i], '-');
  out << rule << '\n';
  for (const Row& r : rows) line(r);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Seconds(double seconds) {
  // 0.0425 gives "42.5 ms"; 1.5 gives "1.500 s".
  return seconds < 1 ? Fixed(seconds * 1000, 1) + " ms" : Fixed(seconds, 3) + " s";
}

std::string Mib(long kib) { return Fixed(static_cast<double>(kib) / 1024.0, 1) + " MiB"; }

Row RatioRow(std::string benchmark, double tolvane, double reference, double goal, std::string (*format)(double)) {
  // A reference of 0 or less gives ratio 0 instead of a division by zero.
  const double ratio = reference > 0 ? tolvane / reference : 0;
  if (goal <= 0) return Row{std::move(benchmark), format(tolvane), format(reference), Fixed(ratio, 2), "reported", "-"};
  // The test uses the unrounded ratio: 1.204 against goal 1.20 prints "1.20" yet "NO".
  return Row{std::move(benchmark), format(tolvane), format(reference), Fixed(ratio, 2),
             "≤ " + Fixed(goal, 2), ratio <= goal ? "yes" : "NO"};
}

}  // namespace bench
