#include "engine/support/strings.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_reader.h"

namespace {

constexpr size_t MAX_COLOR_CODE_LENGTH = 11;

template <typename Char>
PoolPtr<Char> PoolCopy(std::basic_string_view<Char> text) {
  PoolPtr<Char> copy(static_cast<Char*>(AllocateZeroedBootPool((text.size() + 1) * sizeof(Char))));
  if (copy) text.copy(copy.get(), text.size());
  return copy;
}

template <typename Char>
std::basic_string<Char> TextFromBytes(ByteSpan bytes) {
  std::basic_string<Char> text;
  ByteReader reader(bytes);
  while (const Char character = reader.Read<Char>()) text += character;
  return text;
}

}  // namespace

std::u16string ToUpperAscii(std::u16string text) {
  for (char16_t& character : text) character = ToUpperAscii(character);
  return text;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return ToUpperAscii(x) == ToUpperAscii(y); });
}

int MemCmp(const void* a, const void* b, size_t size) {
  const auto* left = static_cast<const int8_t*>(a);
  const auto* right = static_cast<const int8_t*>(b);
  size_t i = 0;
  while (size - i >= sizeof(uint64_t) && __builtin_memcmp(left + i, right + i, sizeof(uint64_t)) == 0)
    i += sizeof(uint64_t);
  while (i < size && left[i] == right[i]) ++i;
  return i == size ? 0 : left[i] - right[i];
}

void StrCatW(char16_t* destination, const char16_t* source) {
  using Traits = std::char_traits<char16_t>;
  Traits::move(destination + Traits::length(destination), source, Traits::length(source) + 1);
}

int StrnCmpW(const char16_t* a, const char16_t* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i] || a[i] == 0) return a[i] - b[i];
  }
  return 0;
}

const char16_t* StrStrW(const char16_t* text, const char16_t* part) {
  const size_t position = std::u16string_view(text).find(part);
  return position == std::u16string_view::npos ? nullptr : text + position;
}

size_t CopyString(std::span<char16_t> buffer, std::u16string_view text) {
  if (buffer.empty()) return 0;
  const size_t count = text.copy(buffer.data(), buffer.size() - 1);
  buffer[count] = 0;
  return count;
}

std::u16string Ucs2FromBytes(ByteSpan bytes) { return TextFromBytes<char16_t>(bytes); }
std::string AsciiFromBytes(ByteSpan bytes) { return TextFromBytes<char>(bytes); }

PoolPtr<char> AsciiStrDup(std::string_view text) { return PoolCopy(text); }
PoolPtr<char16_t> UnicodeStrDup(std::u16string_view text) { return PoolCopy(text); }

std::u16string AsciiToUnicodeDup(std::string_view text) { return {text.begin(), text.end()}; }
std::string UnicodeToAsciiDup(std::u16string_view text) { return {text.begin(), text.end()}; }

void ZeroAndFreeString(char16_t** text) {
  if (!text || !*text) return;
  WipeMemory(*text, std::char_traits<char16_t>::length(*text) * sizeof(char16_t));
  FreeAndClearPointer(text);
}

void ZeroAndFreeString(std::u16string& text) {
  // Characters that were erased earlier may still lie beyond the end.
  text.resize(text.capacity());
  WipeMemory(text.data(), text.size() * sizeof(char16_t));
  std::u16string().swap(text);
}

std::vector<std::string_view> SplitList(std::string_view list, char separator) {
  std::vector<std::string_view> pieces;
  while (!list.empty()) {
    const std::string_view piece = list.substr(0, list.find(separator));
    if (!piece.empty()) pieces.push_back(piece);
    list.remove_prefix(std::min(piece.size() + 1, list.size()));
  }
  return pieces;
}

std::u16string_view GetLastColorCode(std::u16string_view text) {
  std::u16string_view last;
  for (size_t start = 0; start + 1 < text.size(); ++start) {
    if (text[start] != CHAR_ESCAPE || text[start + 1] != u'[') continue;
    const std::u16string_view sequence = text.substr(start, MAX_COLOR_CODE_LENGTH);
    if (const size_t end = sequence.find(u'm'); end != sequence.npos) last = sequence.substr(0, end + 1);
  }
  return last;
}

int32_t WideStrToInt(const char16_t* text, const char16_t** end) {
  while (*text == u' ' || *text == u'\t') ++text;
  const bool negative = *text == u'-';
  if (negative || *text == u'+') ++text;
  const int64_t limit = int64_t{INT32_MAX} + negative;
  int64_t magnitude = 0;
  for (; IsDigit(*text); ++text) magnitude = std::min(magnitude * 10 + (*text - u'0'), limit);
  if (end) *end = text;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

char16_t* ValueToDigits(int64_t value, char16_t* buffer, unsigned base, bool is64Bit) {
  const bool negative = base == 10 && value < 0;
  uint64_t rest = static_cast<uint64_t>(value);
  if (negative) rest = 0 - rest;
  if (base != 10 && !is64Bit) rest = static_cast<uint32_t>(rest);
  do {
    const unsigned digit = rest % base;
    *buffer++ = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    rest /= base;
  } while (rest != 0);
  if (negative) *buffer++ = u'-';
  return buffer - 1;
}
