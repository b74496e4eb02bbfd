// Small conversions that the text controls and the graphical front end share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class NumberBase : uint8_t { Decimal = 10, Hex = 16, SignedDecimal = 32 };

// Reads up to the first character that is no digit of the base. A negative number is returned in two's complement.
uint64_t StringToNumber(std::u16string_view text, NumberBase base);
// Decimal, at least two digits.
std::u16string NumberToString(uint32_t value);

// Only 'a' to 'z' change.
void UpperCaseString(std::span<char16_t> text);

// 0 is Sunday.
unsigned GetDayOfWeek(uint16_t year, uint8_t month, uint8_t day);
// By the Gregorian calendar. A month that does not exist has 31.
uint8_t DaysInMonth(uint16_t year, uint8_t month);
