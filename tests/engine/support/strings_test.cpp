/*
 * Pins down the exact results of the string, hexadecimal and language helpers, including what they
 * do with malformed or oversized input. The tests share no state.
 */
#include "engine/support/strings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/support/hex.h"
#include "engine/support/hii_strings.h"

namespace {

TEST(Strings, CompareSearchAndAppend) {
  // Bytes compare as signed: 0x80 is -128, and -128 - 1 = -129.
  EXPECT_EQ(MemCmp("0123456789\x80", "0123456789\x01", 11), -129);
  EXPECT_EQ(MemCmp("0123456789a", "0123456789b", 10), 0);
  EXPECT_EQ(StrnCmpW(u"ab", u"ab", 9), 0);
  EXPECT_EQ(StrnCmpW(u"abc", u"abe", 3), -2);
  char16_t text[8] = u"set";
  StrCatW(text, u"up");
  EXPECT_EQ(StrStrW(text, u"tup"), text + 2);
  EXPECT_EQ(StrStrW(text, u"ups"), nullptr);
  // The byte 0xE9 is widened with its sign, which gives 0xFFE9.
  EXPECT_EQ(AsciiToUnicodeDup("a\xE9"), u"a\uFFE9");
}

TEST(Strings, NumbersSaturate) {
  const char16_t* end = nullptr;
  EXPECT_EQ(WideStrToInt(u" \t-12x", &end), -12);
  EXPECT_EQ(*end, u'x');
  EXPECT_EQ(WideStrToInt(u"+99999999999999999999999"), INT32_MAX);
  EXPECT_EQ(WideStrToInt(u"-2147483649"), INT32_MIN);
}

TEST(Strings, LastColorCodePassesOverBrokenSequences) {
  // The two later sequences, a long run of digits and one cut off after its bracket, do not hide
  // the complete one before them.
  EXPECT_EQ(GetLastColorCode(u"\x1b[;37;ma\x1b[;44;mb\x1b[0123456789012m\x1b["), u"\x1b[;44;m");
  EXPECT_TRUE(GetLastColorCode(u"plain").empty());
}

TEST(Hex, ReadsEitherCaseAsOneLittleEndianNumber) {
  std::array<uint8_t, 2> bytes;
  size_t size = 0;
  // Reading stops at the first character that is not a digit, and the lowest byte comes first:
  // 0x1A2B becomes 2B 1A.
  ASSERT_EQ(HexStringToBuffer(bytes, size, u"1a2B&"), EFI_SUCCESS);
  EXPECT_EQ(bytes, (std::array<uint8_t, 2>{0x2B, 0x1A}));
  ASSERT_EQ(HexStringToBuffer(bytes, size, u"ABC"), EFI_SUCCESS);
  // The number form puts the highest byte first, while the configuration form keeps memory order.
  EXPECT_EQ(BufferToHexString(bytes), u"0ABC");
  EXPECT_EQ(BytesToConfigHex(bytes), u"bc0a");
  // Five digits need three bytes, and the size reports that need on failure.
  EXPECT_EQ(HexStringToBuffer(bytes, size, u"12345"), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(NameToConfigHex(u"Zü"), u"005a00fc");
  // The last two digits do not fill a character's four and are dropped.
  EXPECT_EQ(HexToUnicodeBuffer(u"005a00FC00"), u"Zü");
}

TEST(Hex, DigitsAreTheSixteenOfEitherCaseAndNothingElse) {
  constexpr std::u16string_view LOWER = u"0123456789abcdef", UPPER = u"0123456789ABCDEF";
  // The counter is wider than char16_t, which would wrap to 0 after 0xFFFF and never end the loop.
  for (uint32_t character = 0; character <= 0xFFFF; ++character) {
    const auto wide = static_cast<char16_t>(character);
    // npos is the largest size_t, so the minimum is a found place if either search has one.
    const size_t place = std::min(LOWER.find(wide), UPPER.find(wide));
    const std::optional<uint8_t> expected =
        place == LOWER.npos ? std::nullopt : std::optional(static_cast<uint8_t>(place));
    ASSERT_EQ(HexDigitValue(wide), expected) << character;
  }
}

TEST(Languages, BestEntry) {
  EXPECT_EQ(LibGetBestLanguage("en;fr;en-US", {"en-US"}), "en-US");
  EXPECT_EQ(LibGetBestLanguage("en-US;en", {"en"}), "en-US");
  // zh-HK has no entry of its own and takes zh-TW, although zh-CN comes first.
  EXPECT_EQ(LibGetBestLanguage("zh-CN;en;zh-TW", {"zh-HK"}), "zh-TW");
  EXPECT_EQ(LibGetBestLanguage("es-ES;fr-FR", {"en-US", "fr"}), "fr-FR");
  EXPECT_EQ(LibGetBestLanguage("es-ES", {"en-US"}), std::nullopt);
}

}  // namespace
