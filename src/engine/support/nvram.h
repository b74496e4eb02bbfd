// Reading and writing firmware variables directly, past the variable cache.
#pragma once

#include <optional>

#include "platform/byte_reader.h"
#include "platform/pool.h"
#include "platform/uefi/runtime_services.h"

// The vendor of "Setup" and its kin, and that of the board maker's features.
constexpr EFI_GUID SetupVariableGuid = Guid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");
constexpr EFI_GUID BoardVariableGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");
// The board's form set, which is also the vendor of the secure-boot settings.
constexpr EFI_GUID SetupFormSetGuid = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");

// The variable's value; nothing when it is missing or cannot be read. A zero byte follows the value.
PoolBuffer GetVariableAlloc(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes = nullptr);
// The same with the reason for a failure. Reads into `buffer` when the value fits, and leaves it at the value's size.
EFI_STATUS ReadVariableToPool(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes, PoolBuffer& buffer);

EFI_STATUS ReadNvram(const char16_t* name, const EFI_GUID& guid, MutableByteSpan buffer, size_t* size = nullptr,
                     uint32_t* attributes = nullptr);
EFI_STATUS WriteNvram(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan value);
EFI_STATUS DeleteNvram(const char16_t* name, const EFI_GUID& guid);

inline bool NvramVariableExists(const char16_t* name, const EFI_GUID& guid) {
  const EFI_STATUS status = ReadNvram(name, guid, {});
  return status == EFI_SUCCESS || status == EFI_BUFFER_TOO_SMALL;
}

// A variable as a number or record: nothing when it is missing or longer than T; a shorter one is filled with zeroes.
template <PlainValue T>
std::optional<T> ReadNvramValue(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes = nullptr) {
  T value{};
  if (IsError(ReadNvram(name, guid, MutableBytesOf(value), nullptr, attributes))) return std::nullopt;
  return value;
}
