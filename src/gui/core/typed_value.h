// The value that a widget shows and edits, the data that bounds it, and the conversions to and from display text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/bytes.h"

// How a value is to be read and shown.
enum ValueKind : uint32_t {
  VALUE_NONE = 0,
  VALUE_UINT8 = 101,
  VALUE_UINT16 = 102,
  VALUE_UINT32 = 103,
  VALUE_UINT64 = 104,
  VALUE_STRING = 105,
  VALUE_ONE_OF = 106,   // the text of the chosen option
  VALUE_BOOLEAN = 107,  // a number, 0 or not
  VALUE_DATE = 108,
  VALUE_TIME = 109,
  VALUE_INT8 = 110,
  VALUE_INT16 = 111,
  VALUE_INT32 = 112,
  VALUE_INT64 = 113,
  VALUE_PASSWORD = 114,
  VALUE_TEXT = 115,  // shown but never parsed
  VALUE_TIME_HM = 116,
};

// Which value data a node wants built for its widget.
enum DataKind : uint32_t {
  DATA_NONE = 0,
  DATA_SINGLE = 201,   // SingleData
  DATA_OPTIONS = 202,  // OptionsData
  DATA_OPTION_ENTRY = 203,
  DATA_RANGE_INT8 = 204,  // from here on: RangeData
  DATA_RANGE_INT16 = 205,
  DATA_RANGE_INT32 = 206,
  DATA_RANGE_INT64 = 207,
  DATA_RANGE_UINT8 = 208,
  DATA_RANGE_UINT16 = 209,
  DATA_RANGE_UINT32 = 210,
  DATA_RANGE_UINT64 = 211,
};

// The display flags of an HII numeric question.
enum DisplayFormat : uint8_t { DISPLAY_SIGNED = 0x00, DISPLAY_UNSIGNED = 0x10, DISPLAY_HEX = 0x20 };

struct DateTimeValue {
  uint16_t year = 0;
  uint8_t month = 0;  // 1 to 12
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;

  bool operator==(const DateTimeValue&) const = default;
};

// Nothing, a number, a text, a date and time, or the ids of a reorderable list. Asking for what it does not hold gives
// zero or empty. A text may be a password, so it is wiped before its memory is given back or reused.
class TypedValue {
 public:
  TypedValue() = default;
  TypedValue(const TypedValue&) = default;
  TypedValue(TypedValue&& other) noexcept : value_(std::move(other.value_)) { other.WipeText(); }
  TypedValue& operator=(const TypedValue& other) {
    if (this != &other) {
      WipeText();
      value_ = other.value_;
    }
    return *this;
  }
  TypedValue& operator=(TypedValue&& other) noexcept {
    if (this != &other) {
      WipeText();
      value_ = std::move(other.value_);
      other.WipeText();
    }
    return *this;
  }
  ~TypedValue() { WipeText(); }

  // A negative number is given as its two's complement; the value kind says how many of the bits count.
  static TypedValue Number(uint64_t bits) { return TypedValue(bits); }
  static TypedValue Text(std::u16string_view text) { return TypedValue(std::u16string(text)); }
  static TypedValue DateTime(const DateTimeValue& value) { return TypedValue(value); }
  static TypedValue Order(std::vector<uint16_t> ids) { return TypedValue(std::move(ids)); }

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsNumber() const { return std::holds_alternative<uint64_t>(value_); }
  bool IsText() const { return std::holds_alternative<std::u16string>(value_); }
  bool IsDateTime() const { return std::holds_alternative<DateTimeValue>(value_); }

  uint64_t AsNumber() const { return Read<uint64_t, uint64_t>(); }
  bool AsBool() const { return AsNumber() != 0; }
  std::u16string_view AsText() const { return Read<std::u16string, std::u16string_view>(); }
  DateTimeValue AsDateTime() const { return Read<DateTimeValue, DateTimeValue>(); }
  std::span<const uint16_t> AsOrder() const { return Read<std::vector<uint16_t>, std::span<const uint16_t>>(); }

  bool operator==(const TypedValue&) const = default;

 private:
  using Variant = std::variant<std::monostate, uint64_t, std::u16string, DateTimeValue, std::vector<uint16_t>>;

  explicit TypedValue(Variant value) : value_(std::move(value)) {}

  // A text that has been moved away can leave its characters behind in the string's own storage.
  void WipeText() {
    if (auto* text = std::get_if<std::u16string>(&value_)) {
      WipeMemory(text->data(), (text->capacity() + 1) * sizeof(char16_t));
    }
  }

  template <typename Held, typename View>
  View Read() const {
    const Held* held = std::get_if<Held>(&value_);
    return held ? View(*held) : View();
  }

  Variant value_;
};

// The limits on a text's length, or on a front-end item's number.
struct SingleData {
  uint16_t minimum = 0;
  uint16_t maximum = 0;
};

struct OptionsData {
  std::vector<std::u16string> options = {};
  std::u16string title = {};
};

// The limits are bit patterns like a TypedValue's: ExtendToKind reads them.
struct RangeData {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  DisplayFormat format = DISPLAY_UNSIGNED;
};

using ValueData = std::variant<std::monostate, SingleData, OptionsData, RangeData>;

constexpr bool IsSignedKind(ValueKind kind) { return kind >= VALUE_INT8 && kind <= VALUE_INT64; }
constexpr bool IsNumberKind(ValueKind kind) {
  return IsSignedKind(kind) || (kind >= VALUE_UINT8 && kind <= VALUE_UINT64);
}

// Cuts the bits to the width of a number kind and extends them again, with the sign for a signed kind. Other kinds
// leave them as they are.
uint64_t ExtendToKind(uint64_t bits, ValueKind kind);
// Nothing unless the value is a number and the kind a number kind.
std::optional<uint64_t> ReadTypedValue(const TypedValue& value, ValueKind kind);

// Nothing for an empty value or an unknown kind. Dates read month/day/year.
std::optional<std::u16string> FormatValue(const TypedValue& value, ValueKind kind,
                                          DisplayFormat format = DISPLAY_SIGNED);
// Hexadecimal is upper case without a prefix. Only the signed kinds can come out negative.
std::u16string FormatNumberValue(uint64_t bits, ValueKind kind, DisplayFormat format);
// VALUE_TIME_HM leaves out the seconds.
std::u16string FormatTimeValue(const DateTimeValue& time, ValueKind kind);
std::u16string IntToDecimalString(int64_t value);
// The length of the number's text, a minus sign included, except that 0 has no digits.
uint16_t CountValueDigits(uint64_t bits, ValueKind kind, DisplayFormat format);

// A decimal text gives the value of its leading digits, 0 without any; a hexadecimal one must be valid throughout. The
// number is not cut to the kind's width, so that the caller can check its range. Nothing comes of a number beyond 64
// bits, or of a kind that is not typed in.
std::optional<TypedValue> ParseValue(std::u16string_view text, ValueKind kind, DisplayFormat format = DISPLAY_SIGNED);
std::optional<uint64_t> ParseHexValue(std::u16string_view text);
