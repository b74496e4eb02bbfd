#include "gui/core/typed_value.h"

#include <algorithm>
#include <limits>

#include "engine/support/print.h"

namespace {

constexpr unsigned DECIMAL = 10;
constexpr unsigned HEXADECIMAL = 16;

std::u16string Digits(uint64_t value, unsigned base) {
  std::u16string text;
  do {
    text.push_back(u"0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value != 0);
  std::ranges::reverse(text);
  return text;
}

std::optional<unsigned> DigitValue(char16_t character, unsigned base) {
  unsigned value = base;
  if (character >= u'0' && character <= u'9') value = character - u'0';
  if (character >= u'A' && character <= u'F') value = character - u'A' + DECIMAL;
  if (character >= u'a' && character <= u'f') value = character - u'a' + DECIMAL;
  return value < base ? std::optional(value) : std::nullopt;
}

// Takes the leading digits off the text. Nothing when their value does not fit.
std::optional<uint64_t> TakeDigits(std::u16string_view& text, unsigned base) {
  uint64_t value = 0;
  for (; !text.empty(); text.remove_prefix(1)) {
    const auto digit = DigitValue(text.front(), base);
    if (!digit) break;
    if (value > (std::numeric_limits<uint64_t>::max() - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}

std::optional<uint64_t> ParseDecimalValue(std::u16string_view text, ValueKind kind) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  const auto magnitude = TakeDigits(text, DECIMAL);
  if (!magnitude || *magnitude == 0) return magnitude;
  // A number whose bits would read with the other sign could pass the caller's range check.
  const uint64_t bits = negative ? 0 - *magnitude : *magnitude;
  const bool readsNegative = static_cast<int64_t>(bits) < 0;
  if ((negative || IsSignedKind(kind)) && readsNegative != negative) return std::nullopt;
  return bits;
}

bool IsTextKind(ValueKind kind) {
  return kind == VALUE_STRING || kind == VALUE_ONE_OF || kind == VALUE_PASSWORD || kind == VALUE_TEXT;
}

}  // namespace

uint64_t ExtendToKind(uint64_t bits, ValueKind kind) {
  switch (kind) {
    case VALUE_UINT8: return static_cast<uint8_t>(bits);
    case VALUE_UINT16: return static_cast<uint16_t>(bits);
    case VALUE_UINT32: return static_cast<uint32_t>(bits);
    case VALUE_INT8: return static_cast<uint64_t>(static_cast<int8_t>(bits));
    case VALUE_INT16: return static_cast<uint64_t>(static_cast<int16_t>(bits));
    case VALUE_INT32: return static_cast<uint64_t>(static_cast<int32_t>(bits));
    default: return bits;
  }
}

std::optional<uint64_t> ReadTypedValue(const TypedValue& value, ValueKind kind) {
  if (!value.IsNumber() || !IsNumberKind(kind)) return std::nullopt;
  return ExtendToKind(value.AsNumber(), kind);
}

std::optional<std::u16string> FormatValue(const TypedValue& value, ValueKind kind, DisplayFormat format) {
  if (value.IsEmpty()) return std::nullopt;
  if (IsNumberKind(kind)) return FormatNumberValue(value.AsNumber(), kind, format);
  if (IsTextKind(kind)) return std::u16string(value.AsText());

  const DateTimeValue time = value.AsDateTime();
  switch (kind) {
    case VALUE_BOOLEAN: return value.AsBool() ? u"1" : u"0";
    case VALUE_DATE: return Format(u"%02d/%02d/%04d", time.month, time.day, time.year);
    case VALUE_TIME:
    case VALUE_TIME_HM: return FormatTimeValue(time, kind);
    default: return std::nullopt;
  }
}

std::u16string FormatNumberValue(uint64_t bits, ValueKind kind, DisplayFormat format) {
  const uint64_t value = ExtendToKind(bits, kind);
  switch (format) {
    case DISPLAY_HEX: return Digits(value, HEXADECIMAL);
    case DISPLAY_SIGNED:
    case DISPLAY_UNSIGNED:
      return IsSignedKind(kind) ? IntToDecimalString(static_cast<int64_t>(value)) : Digits(value, DECIMAL);
  }
  return {};
}

std::u16string FormatTimeValue(const DateTimeValue& time, ValueKind kind) {
  if (kind == VALUE_TIME_HM) return Format(u"%02d:%02d", time.hour, time.minute);
  return Format(u"%02d:%02d:%02d", time.hour, time.minute, time.second);
}

std::u16string IntToDecimalString(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? u'-' + Digits(0 - bits, DECIMAL) : Digits(bits, DECIMAL);
}

uint16_t CountValueDigits(uint64_t bits, ValueKind kind, DisplayFormat format) {
  if (ExtendToKind(bits, kind) == 0) return 0;
  return static_cast<uint16_t>(FormatNumberValue(bits, kind, format).size());
}

std::optional<TypedValue> ParseValue(std::u16string_view text, ValueKind kind, DisplayFormat format) {
  if (IsTextKind(kind) && kind != VALUE_TEXT) return TypedValue::Text(text);
  if (!IsNumberKind(kind)) return std::nullopt;

  const bool isDecimal = format == DISPLAY_SIGNED || format == DISPLAY_UNSIGNED;
  const auto number = isDecimal ? ParseDecimalValue(text, kind) : ParseHexValue(text);
  return number ? std::optional(TypedValue::Number(*number)) : std::nullopt;
}

std::optional<uint64_t> ParseHexValue(std::u16string_view text) {
  const auto value = TakeDigits(text, HEXADECIMAL);
  return text.empty() ? value : std::nullopt;
}
