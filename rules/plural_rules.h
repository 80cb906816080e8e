// Which plural form of a text a count takes, by the rule of the text's
// language: the categories of the Unicode CLDR (zero, one, two, few, many,
// other), for whole counts, as the program shows them (no fraction, no
// exponent). A text names its forms by these categories; "other" is the
// form every language has.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

enum class PluralCategory { kZero, kOne, kTwo, kFew, kMany, kOther };

inline constexpr std::array<std::string_view, 6> kPluralCategoryNames{"zero", "one", "two", "few", "many", "other"};

inline std::string_view PluralCategoryName(PluralCategory category) {
  return kPluralCategoryNames[static_cast<std::size_t>(category)];
}

// A language's rule: the category of each count, and every category the
// rule gives for some count, "other" among them.
struct PluralRule {
  PluralCategory (*categoryOf)(std::uint64_t count);
  std::span<const PluralCategory> categories;
};

namespace plural {

namespace detail {
inline constexpr PluralCategory kOther[] = {PluralCategory::kOther};
inline constexpr PluralCategory kOneOther[] = {PluralCategory::kOne, PluralCategory::kOther};
inline constexpr PluralCategory kOneManyOther[] = {PluralCategory::kOne, PluralCategory::kMany, PluralCategory::kOther};
}  // namespace detail

// One form for every count: Japanese, Chinese, Korean.
inline constexpr PluralRule kOtherOnly{[](std::uint64_t) { return PluralCategory::kOther; }, detail::kOther};

// "one" for exactly 1: English, German.
inline constexpr PluralRule kOneForOne{
    [](std::uint64_t n) { return n == 1 ? PluralCategory::kOne : PluralCategory::kOther; }, detail::kOneOther};

// Portuguese and French: "one" for 0 and 1; "many" for whole millions,
// which take "de" before the noun ("1.000.000 de bytes", "1 000 000
// d'octets"); "other" for the rest.
inline constexpr PluralRule kOneBelowTwoManyForMillions{[](std::uint64_t n) {
                                          if (n <= 1) return PluralCategory::kOne;
                                          if (n % 1000000 == 0) return PluralCategory::kMany;
                                          return PluralCategory::kOther;
                                        },
                                        detail::kOneManyOther};

}  // namespace plural
