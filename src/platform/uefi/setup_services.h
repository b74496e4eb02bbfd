// How other drivers reach the settings, the dialogs and the defaults while setup runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/hii_database.h"

// A message box's two texts.
struct MessageRecord {
  uint16_t reserved1 = 0;
  uint16_t titleId = 0;
  uint32_t reserved2 = 0;
  EFI_HII_HANDLE hiiHandle = nullptr;
  uint16_t messageId = 0;
};
static_assert(offsetof(MessageRecord, titleId) == 2 && offsetof(MessageRecord, hiiHandle) == 8 &&
              offsetof(MessageRecord, messageId) == 16);

struct VariableCacheEntry {
  uint8_t* buffer;
  uint64_t size;
};
static_assert(sizeof(VariableCacheEntry) == 16);

struct StoredVariableRecord {
  EFI_GUID guid;
  char16_t name[40];
  uint32_t attributes;
  uint32_t varStoreId;
  uint32_t flags;
  uint16_t storageInfo;
  uint16_t reserved1;
  uint64_t hiiHandle;
  uint16_t size;
  uint16_t reserved2[3];
};
static_assert(sizeof(StoredVariableRecord) == 128 && offsetof(StoredVariableRecord, attributes) == 96 &&
              offsetof(StoredVariableRecord, hiiHandle) == 112 && offsetof(StoredVariableRecord, size) == 120);

struct VariableTables {
  VariableCacheEntry* cache;  // one entry per variable
  // A 32-bit count, then one 32-bit offset per variable, from the list's start to its StoredVariableRecord.
  const uint8_t* list;
};

enum class UserProfileMode : uint64_t { Apply = 0, Produce = 1 };
enum class UserProfileResult : int64_t {
  Done = 0,
  Damaged = -1,
  OtherPlatform = -2,
  OtherCpuFamily = -3,
  OtherControlVersion = -4,
};
// Checks and applies the profile that it is given, or gives one of the present settings. A buffer stays its giver's.
using UserProfileCallback = UserProfileResult(EFIAPI*)(UserProfileMode mode, uint64_t* size, void** buffer);

inline constexpr EFI_GUID SetupServicesReadyGuid = Guid("56A12F31-1AE8-47E8-AB28-4AAF6BDAA834");

struct SetupServicesProtocol {
  static constexpr EFI_GUID GUID = Guid("451175CF-377B-4BBC-B0C3-F592C4920871");

  EFI_STATUS(EFIAPI* GetVariableTables)(VariableTables* tables);
  EFI_STATUS(EFIAPI* WriteVariable)(uint32_t index, const void* buffer, size_t size);
  // A pool copy of the stored value, which the caller frees; null when there is none.
  void*(EFIAPI* ReadVariable)(uint32_t index, size_t* size);
  // The chosen button; 255 when the box failed.
  uint8_t(EFIAPI* ShowMessage)(const MessageRecord* message, uint8_t type);
  // Gives the cache's own buffer: what is written there is saved with the other settings.
  EFI_STATUS(EFIAPI* FindVariable)(const char16_t* name, const EFI_GUID* guid, void** buffer, size_t* size);
  uint64_t(EFIAPI* GetEditKeyState)();
  uint64_t(EFIAPI* Reserved6)();
  EFI_STATUS(EFIAPI* InputDialog)
  (EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t promptId, char16_t* text, size_t maxCharacters);
  EFI_STATUS(EFIAPI* LaunchUserProfile)(UserProfileCallback callback);
  EFI_STATUS(EFIAPI* RestoreDefaults)();
};
static_assert(sizeof(SetupServicesProtocol) == 10 * sizeof(void*));
