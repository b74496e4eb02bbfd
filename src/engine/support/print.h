// Formatted print into UCS-2 text, and the debug log.
//
// Conversions: %s, %S and %a a string of either width; %c; %d and %i; %x and %X; %g and %G a GUID; %r a status name;
// %%. Numbers take a '0' flag and a width (digits or '*'), and are 32 bits wide unless 'l' precedes the letter. Any
// other letter prints as itself. Arguments carry their type, so a format that does not fit them cannot misread memory.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/uefi/base.h"

struct PrintArgument {
  template <typename T>
  requires std::integral<T> || std::is_enum_v<T> PrintArgument(T value) : number(static_cast<uint64_t>(value)) {}
  PrintArgument(const char16_t* text) : wide(text ? text : u"") {}
  PrintArgument(std::u16string_view text) : wide(text) {}
  PrintArgument(const std::u16string& text) : wide(text) {}
  PrintArgument(const char* text) : narrow(text ? text : "") {}
  PrintArgument(std::string_view text) : narrow(text) {}
  PrintArgument(const std::string& text) : narrow(text) {}
  PrintArgument(const EFI_GUID& value) : guid(&value) {}
  PrintArgument(const EFI_GUID* value) : guid(value) {}

  uint64_t number = 0;
  std::u16string_view wide;
  std::string_view narrow;
  const EFI_GUID* guid = nullptr;
};
using PrintArguments = std::initializer_list<PrintArgument>;

constexpr size_t PRINT_FAILED = ~size_t{0};

std::u16string VFormat(std::u16string_view format, PrintArguments arguments);
// `size` counts characters, the terminator included; 0 means no limit. Returns the characters written.
size_t VSwprintf(char16_t* buffer, size_t size, const char16_t* format, PrintArguments arguments);
void VDebugPrint(std::string_view format, PrintArguments arguments);

// Null for a status without a name.
const char* StatusToName(EFI_STATUS status);

template <typename... Args>
std::u16string Format(std::u16string_view format, const Args&... arguments) {
  return VFormat(format, {arguments...});
}

template <typename... Args>
size_t SPrintW(char16_t* buffer, size_t size, const char16_t* format, const Args&... arguments) {
  return VSwprintf(buffer, size, format, {arguments...});
}

// The caller answers for the buffer's size.
template <typename... Args>
size_t FormatWideString(char16_t* buffer, const char16_t* format, const Args&... arguments) {
  return VSwprintf(buffer, 0, format, {arguments...});
}

// Reports the text through the status-code protocol. The format ends its own lines.
template <typename... Args>
void DebugPrint(std::string_view format, const Args&... arguments) {
  VDebugPrint(format, {arguments...});
}
