#include "post/text/text_values.h"

#include "engine/support/print.h"
#include "engine/support/strings.h"

namespace {

constexpr unsigned NO_DIGIT = 0xFF;

unsigned DigitValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return NO_DIGIT;
}

}  // namespace

uint64_t StringToNumber(std::u16string_view text, NumberBase base) {
  if (base == NumberBase::SignedDecimal) {
    const bool negative = text.starts_with(u'-');
    const uint64_t magnitude = StringToNumber(text.substr(negative ? 1 : 0), NumberBase::Decimal);
    return negative ? 0 - magnitude : magnitude;
  }
  if (base != NumberBase::Decimal && base != NumberBase::Hex) return 0;

  const auto radix = static_cast<unsigned>(base);
  uint64_t value = 0;
  for (const char16_t c : text) {
    if (DigitValue(c) >= radix) break;
    value = value * radix + DigitValue(c);
  }
  return value;
}

std::u16string NumberToString(uint32_t value) { return Format(u"%02ld", uint64_t{value}); }

void UpperCaseString(std::span<char16_t> text) {
  for (char16_t& c : text) c = ToUpperAscii(c);
}

// Gauss's formula, whose year starts in March so that the leap day comes last.
unsigned GetDayOfWeek(uint16_t year, uint8_t month, uint8_t day) {
  const bool beforeMarch = month <= 2;
  const unsigned shiftedMonth = beforeMarch ? month + 10 : month - 2;
  const unsigned shiftedYear = beforeMarch ? year - 1 : year;
  const unsigned century = shiftedYear / 100;
  const unsigned rest = shiftedYear % 100;
  return (day + (13 * shiftedMonth - 1) / 5 + rest + rest / 4 + century / 4 + 5 * century) % 7;
}

uint8_t DaysInMonth(uint16_t year, uint8_t month) {
  constexpr uint8_t FEBRUARY = 2;
  constexpr uint8_t LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > std::size(LENGTHS)) return LENGTHS[0];
  const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return LENGTHS[month - 1] + (month == FEBRUARY && leapYear ? 1 : 0);
}
