#include "engine/hii/config_string.h"

#include <algorithm>

#include "engine/support/hex.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"

namespace {

constexpr size_t WIDEST_NUMBER = sizeof(uint64_t);
constexpr auto NOT_FOUND = std::u16string_view::npos;

struct Element {
  std::u16string_view key;
  std::u16string_view value;
};

// Takes the next "key=value" and its '&' off the text.
Element TakeElement(std::u16string_view& config) {
  const std::u16string_view element = config.substr(0, config.find(u'&'));
  config.remove_prefix(std::min(element.size() + 1, config.size()));
  const size_t equals = element.find(u'=');
  if (equals == NOT_FOUND) return {element, {}};
  return {element.substr(0, equals), element.substr(equals + 1)};
}

bool IsHex(std::u16string_view text) { return !text.empty() && LeadingHexDigits(text).size() == text.size(); }

// Byte `index` of a number, counted from its last two digits; 0 beyond its first.
uint8_t NumberByte(std::u16string_view digits, size_t index) {
  const auto nibble = [&](size_t place) {
    return place < digits.size() ? HexDigitValue(digits[digits.size() - 1 - place]).value_or(0) : 0;
  };
  return static_cast<uint8_t>(nibble(2 * index + 1) << 4 | nibble(2 * index));
}

// An offset or a width.
std::optional<size_t> ParseSize(std::u16string_view digits) {
  if (!IsHex(digits)) return std::nullopt;
  size_t size = 0;
  for (const char16_t digit : digits) {
    size = size << 4 | *HexDigitValue(digit);
    if (size > UINT32_MAX) return std::nullopt;
  }
  return size;
}

}  // namespace

std::u16string BuildConfigHeader(const EFI_GUID& guid, std::u16string_view name, ByteSpan devicePath) {
  return u"GUID=" + BytesToConfigHex(BytesOf(guid)) + u"&NAME=" + NameToConfigHex(name) + u"&PATH=" +
         BytesToConfigHex(devicePath);
}

std::u16string BuildOffsetWidth(size_t offset, size_t width) { return Format(u"&OFFSET=%x&WIDTH=%x", offset, width); }

std::optional<std::u16string_view> ParseConfigResponse(std::u16string_view response, VarstoreKind kind) {
  const auto skipPast = [](std::u16string_view& text, std::initializer_list<std::u16string_view> keys) {
    for (const std::u16string_view key : keys) {
      const size_t position = text.find(key);
      if (position == NOT_FOUND) return false;
      text.remove_prefix(position + key.size());
    }
    return true;
  };
  if (!response.starts_with(u"GUID=") || !skipPast(response, {u"&NAME=", u"&PATH="})) return std::nullopt;
  const std::u16string_view body = response.substr(std::min(response.find(u'&'), response.size()));
  if (kind == VarstoreKind::Buffer && !skipPast(response, {u"&OFFSET=", u"&WIDTH=", u"&VALUE="})) return std::nullopt;
  return body;
}

std::optional<std::u16string_view> FindConfigValue(std::u16string_view config, std::u16string_view key) {
  while (!config.empty()) {
    if (const Element element = TakeElement(config); element.key == key) return element.value;
  }
  return std::nullopt;
}

std::optional<size_t> DecodeConfigBlocks(std::u16string_view config, size_t windowOffset, MutableByteSpan window) {
  std::optional<size_t> bytesSet;
  while (!config.empty()) {
    const Element first = TakeElement(config);
    // A second header starts the same blocks over again, with the values of a default store.
    if (first.key == u"GUID" && bytesSet) break;
    if (first.key != u"OFFSET") continue;
    const Element second = TakeElement(config);
    const Element third = TakeElement(config);
    const std::optional<size_t> offset = ParseSize(first.value);
    const std::optional<size_t> width = ParseSize(second.value);
    if (!offset || !width || second.key != u"WIDTH" || third.key != u"VALUE" || !IsHex(third.value)) {
      return std::nullopt;
    }
    const size_t begin = std::max(*offset, windowOffset);
    const size_t end = std::max(begin, std::min(*offset + *width, windowOffset + window.size()));
    for (size_t at = begin; at < end; ++at) window[at - windowOffset] = NumberByte(third.value, at - *offset);
    bytesSet = bytesSet.value_or(0) + end - begin;
  }
  return bytesSet.value_or(0);
}

std::u16string BufferToConfigHex(ByteSpan value) {
  if (value.size() <= WIDEST_NUMBER) return BufferToHexString(value);
  return ToUpperAscii(NameToConfigHex(Ucs2FromBytes(value)));
}

void ConfigHexToBuffer(std::u16string_view digits, MutableByteSpan value) {
  digits = LeadingHexDigits(digits);
  if (value.size() <= WIDEST_NUMBER) {
    for (size_t i = 0; i < value.size(); ++i) value[i] = NumberByte(digits, i);
    return;
  }
  const std::u16string text = HexToUnicodeBuffer(digits);
  const ByteSpan bytes = BytesIn(text);
  std::ranges::fill(value, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), value.size()), value.begin());
}

size_t ConfigHexToBytes(std::u16string_view digits, MutableByteSpan bytes) {
  const size_t count = std::min(LeadingHexDigits(digits).size() / 2, bytes.size());
  for (size_t i = 0; i < count; ++i) bytes[i] = NumberByte(digits.substr(2 * i, 2), 0);
  return count;
}
