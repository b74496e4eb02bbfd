// The memory services, and the two ways in which a service hands data to its caller.
#pragma once

#include <cstring>
#include <string>

#include "platform/uefi/system_table.h"

namespace sandbox {

void InitMemory(EFI_BOOT_SERVICES& services);  // Also frees what the firmware held before.

void* PoolAllocate(size_t size);  // Counted, and may be made to fail.
void PoolFree(void* block);

// In a new pool block, which the caller frees.
template <typename Container, typename Item>
EFI_STATUS GivePoolCopy(const Container& items, Item** result) {
  const size_t size = items.size() * sizeof items[0];
  *result = static_cast<Item*>(PoolAllocate(size));
  if (!*result) return EFI_OUT_OF_RESOURCES;
  if (size) std::memcpy(*result, items.data(), size);
  return EFI_SUCCESS;
}

// In the caller's buffer if that is large enough; the size needed comes back either way.
template <typename Container>
EFI_STATUS FillBuffer(const Container& items, size_t* size, void* buffer) {
  if (!size) return EFI_INVALID_PARAMETER;
  const size_t room = *size;
  *size = items.size() * sizeof items[0];
  if (room < *size) return EFI_BUFFER_TOO_SMALL;
  if (*size == 0) return EFI_SUCCESS;
  if (!buffer) return EFI_INVALID_PARAMETER;
  std::memcpy(buffer, items.data(), *size);
  return EFI_SUCCESS;
}

inline std::u16string Terminated(std::u16string_view text) { return std::u16string(text) + u'\0'; }

}  // namespace sandbox
