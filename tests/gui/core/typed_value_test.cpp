#include "gui/core/typed_value.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t Bits(int64_t value) { return static_cast<uint64_t>(value); }

TEST(TypedValue, NumbersAreFormattedAndCountedByKindAndFormat) {
  const struct {
    uint64_t bits;
    ValueKind kind;
    DisplayFormat format;
    std::u16string text;
  } cases[] = {
      {255, VALUE_UINT8, DISPLAY_HEX, u"FF"},
      {0x1FF, VALUE_UINT8, DISPLAY_UNSIGNED, u"255"},
      {0xFF, VALUE_INT8, DISPLAY_SIGNED, u"-1"},
      {0xFFF6, VALUE_INT16, DISPLAY_SIGNED, u"-10"},
      {UINT64_MAX, VALUE_UINT64, DISPLAY_UNSIGNED, u"18446744073709551615"},
      {1ull << 63, VALUE_UINT64, DISPLAY_SIGNED, u"9223372036854775808"},
      {1ull << 63, VALUE_INT64, DISPLAY_SIGNED, u"-9223372036854775808"},
      {0, VALUE_UINT32, DISPLAY_HEX, u"0"},
      {5, VALUE_UINT32, DisplayFormat{0x30}, u""},
  };
  for (const auto& [bits, kind, format, text] : cases) {
    EXPECT_EQ(FormatValue(TypedValue::Number(bits), kind, format), text) << bits;
    EXPECT_EQ(CountValueDigits(bits, kind, format), bits == 0 ? 0 : text.size()) << bits;
  }
}

TEST(TypedValue, OtherKindsAreFormatted) {
  const auto moment = TypedValue::DateTime({2024, 3, 5, 7, 8, 9});
  EXPECT_EQ(FormatValue(moment, VALUE_DATE), u"03/05/2024");
  EXPECT_EQ(FormatValue(moment, VALUE_TIME), u"07:08:09");
  EXPECT_EQ(FormatValue(moment, VALUE_TIME_HM), u"07:08");
  EXPECT_EQ(FormatValue(TypedValue::Number(2), VALUE_BOOLEAN), u"1");
  EXPECT_EQ(FormatValue(TypedValue::Text(u"Auto"), VALUE_ONE_OF), u"Auto");
  EXPECT_EQ(FormatValue(TypedValue::Text(u"Auto"), VALUE_NONE), std::nullopt);
  EXPECT_EQ(FormatValue({}, VALUE_STRING), std::nullopt);
}

TEST(TypedValue, TypedNumbersAreParsedWithoutWrappingRound) {
  const struct {
    std::u16string text;
    ValueKind kind;
    DisplayFormat format;
    std::optional<uint64_t> bits;
  } cases[] = {
      {u"1a", VALUE_UINT8, DISPLAY_HEX, 26},
      {u"1A", VALUE_UINT8, DISPLAY_UNSIGNED, 1},
      {u"xyz", VALUE_UINT8, DISPLAY_HEX, std::nullopt},
      {u"xyz", VALUE_UINT8, DISPLAY_UNSIGNED, 0},
      {u"", VALUE_UINT8, DISPLAY_HEX, 0},
      {u" -12x", VALUE_INT8, DISPLAY_SIGNED, Bits(-12)},
      {u"+300", VALUE_UINT8, DISPLAY_UNSIGNED, 300},
      {u"18446744073709551615", VALUE_UINT64, DISPLAY_UNSIGNED, UINT64_MAX},
      {u"18446744073709551617", VALUE_UINT64, DISPLAY_UNSIGNED, std::nullopt},
      {u"-9223372036854775808", VALUE_INT64, DISPLAY_SIGNED, 1ull << 63},
      {u"9223372036854775808", VALUE_INT64, DISPLAY_SIGNED, std::nullopt},
      {u"10000000000000001", VALUE_UINT64, DISPLAY_HEX, std::nullopt},
  };
  for (const auto& [text, kind, format, bits] : cases) {
    const auto value = ParseValue(text, kind, format);
    EXPECT_EQ(value ? std::optional(value->AsNumber()) : std::nullopt, bits) << testing::PrintToString(text);
  }
  EXPECT_EQ(ParseValue(u"secret", VALUE_PASSWORD), TypedValue::Text(u"secret"));
  EXPECT_EQ(ParseValue(u"1", VALUE_TEXT), std::nullopt);
  EXPECT_EQ(ParseValue(u"1", VALUE_BOOLEAN), std::nullopt);
}

}  // namespace
