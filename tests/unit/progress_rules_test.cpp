// The progress reports both systems' copies give, for files whose size
// changes while they are copied: another program may append to a file or
// cut it short at any moment, and the bar must still end full, never past
// the end, and the time left never fall below zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "rules/copy_rules.h"

namespace {

using Reports = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

struct ProgressCase {
  const char* name;
  std::uint64_t total;               // the size the file had as the copy began
  std::vector<std::uint64_t> moved;  // bytes moved by each step, 0 at the end of the file
  Reports expected;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class ProgressRulesTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressRulesTest, ReportsStayWithinTheTotalAndEndWithEverythingDone) {
  const ProgressCase& c = GetParam();
  Reports reports;
  copy_rules::ProgressRules rules(
      [&](std::uint64_t done, std::uint64_t total) {
        reports.emplace_back(done, total);
        return true;
      },
      c.total);
  ASSERT_TRUE(rules.Start());
  for (const std::uint64_t bytes : c.moved) ASSERT_TRUE(rules.Moved(bytes));
  ASSERT_TRUE(rules.Finish());
  EXPECT_EQ(reports, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ProgressRulesTest,
    ::testing::Values(
        ProgressCase{"SizeAsSaid", 100, {60, 40, 0}, {{0, 100}, {60, 100}, {100, 100}}},
        ProgressCase{"GrowsWhileCopied", 100, {60, 60, 30, 0}, {{0, 100}, {60, 100}, {100, 100}, {100, 100}}},
        ProgressCase{"ShorterThanSaid", 100, {60, 0}, {{0, 100}, {60, 100}, {100, 100}}},
        ProgressCase{"EmptiedBeforeTheCopy", 100, {0}, {{0, 100}, {100, 100}}},
        ProgressCase{"Empty", 0, {0}, {}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

}  // namespace
