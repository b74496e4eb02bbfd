// UCS-2 and 8-bit text.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pool.h"

constexpr char16_t CHAR_ESCAPE = 0x1B;

constexpr bool IsDigit(char16_t character) { return character >= u'0' && character <= u'9'; }
constexpr char16_t ToUpperAscii(char16_t character) {
  return character >= u'a' && character <= u'z' ? character - u'a' + u'A' : character;
}
std::u16string ToUpperAscii(std::u16string text);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

// 0, or the difference of the first differing bytes taken as signed values.
int MemCmp(const void* a, const void* b, size_t size);

// The destination must have room.
void StrCatW(char16_t* destination, const char16_t* source);
int StrnCmpW(const char16_t* a, const char16_t* b, size_t count);
const char16_t* StrStrW(const char16_t* text, const char16_t* part);

// Fills a fixed buffer, cutting the text so that the terminator fits. Returns the characters copied.
size_t CopyString(std::span<char16_t> buffer, std::u16string_view text);
// The text in a field that need not be terminated or aligned.
std::u16string Ucs2FromBytes(ByteSpan bytes);
std::string AsciiFromBytes(ByteSpan bytes);

// Terminated pool copies, for handing to other drivers; null when memory is short.
PoolPtr<char> AsciiStrDup(std::string_view text);
PoolPtr<char16_t> UnicodeStrDup(std::u16string_view text);

std::u16string AsciiToUnicodeDup(std::string_view text);
// Keeps the low byte of each character.
std::string UnicodeToAsciiDup(std::u16string_view text);

// For secrets: overwrites the characters before the memory is given back.
void ZeroAndFreeString(char16_t** text);
void ZeroAndFreeString(std::u16string& text);

// The pieces between separators; empty pieces are left out.
std::vector<std::string_view> SplitList(std::string_view list, char separator);

// The last "ESC [ … m" of the text, or nothing. A sequence too long to be a colour is passed over.
std::u16string_view GetLastColorCode(std::u16string_view text);

// Blanks, a sign, then decimal digits; saturates. `end` receives the place where reading stopped.
int32_t WideStrToInt(const char16_t* text, const char16_t** end = nullptr);

constexpr size_t MAX_VALUE_DIGITS = 64;
// Writes the digits from the lowest up, then '-' for a negative decimal, and returns the place of the last one. In
// other bases only the low 32 bits count unless `is64Bit` is set.
char16_t* ValueToDigits(int64_t value, char16_t* buffer, unsigned base, bool is64Bit);
