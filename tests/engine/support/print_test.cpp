/*
 * Checks the text formatter by comparing whole results, then checks the variants that write into a
 * caller's buffer for their limit and return value.
 */
#include "engine/support/print.h"

#include <gtest/gtest.h>

namespace {

TEST(Print, Conversions) {
  constexpr EFI_GUID GUID = Guid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");
  // Without l, %x keeps the low 32 bits, so 0x123456789 prints as 23456789. An unknown conversion
  // prints its letter, and a lone % at the end prints nothing. Arguments of the wrong kind give
  // empty text and a missing number gives 0.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {Format(u"%5d|%05x|%X|%*i", 42, 255, 0xABCDu, 3, 7), u"   42|000ff|ABCD|  7"},
      {Format(u"%d|%4d|%04d", -5, -5, -5), u"-5|  -5|-005"},
      {Format(u"%x|%lx|%ld", 0x123456789ull, 0x123456789ull, INT64_MIN), u"23456789|123456789|-9223372036854775808"},
      {Format(u"%s %a %S %c 100%%", u"wide", "narrow", "too", u'x'), u"wide narrow too x 100%"},
      {Format(u"%g", GUID), u"8be4df61-93ca-11d2-aa0d-00e098032b8c"},
      {Format(u"%G", &GUID), u"8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {Format(u"%r %r", EFI_NOT_FOUND, EFI_SUCCESS), u"EFI_NOT_FOUND EFI_SUCCESS"},
      {Format(u"%r %r", 1ull << 61 | 1, 3ull << 62 | 2), u"EFI_WARN_INTERRUPT_SOURCE_QUIESCED EFI_DBE_BOF"},
      {Format(u"%r", EFI_ERROR_BIT | 0x7F), u"Status Code(7F)"},
      {Format(u"%08q%d%", 3), u"q3"},
      // A translated format that does not fit its arguments.
      {Format(u"%s|%g|%d", 1, 2), u"||0"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Print, StopsAtTheBuffersEnd) {
  char16_t buffer[8] = u"#######";
  // The size counts characters including the terminator: 4 leaves room for "123", and the fifth
  // character stays '#'.
  EXPECT_EQ(SPrintW(buffer, 4, u"%d", 123456), 3u);
  EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"123\0#", 5));
  EXPECT_EQ(FormatWideString(buffer, u"%d", 123456), 6u);
  EXPECT_EQ(SPrintW(nullptr, 4, u"x"), PRINT_FAILED);
}

}  // namespace
