// The post layer's side of PostLayer: the functions that the driver hands the engine, which the post layer's own files
// call directly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/interfaces/post_layer.h"
#include "engine/security/password.h"
#include "platform/pool.h"
#include "platform/uefi/setup_services.h"

// Boot and driver options

std::optional<uint32_t> GetBootOptionAttributes(uint16_t number);
std::optional<uint32_t> GetDriverOptionAttributes(uint16_t number);
PoolBuffer ChangeBootOrderPosition(uint16_t value, size_t offset);
PoolBuffer ChangeDriverOrderPosition(uint16_t value, size_t offset);
PoolBuffer SetLegacyDevOrderItem(uint16_t value, size_t offset);
void RestoreDeletedOptions();

// Legacy devices

std::optional<LegacyOptionGroup> GetLegacyOptionGroup(uint16_t number);
void SetLegacyGroupOffset(uint16_t number, size_t offset);
std::optional<uint16_t> GetBootOverrideEntry();
void RebuildLegacyBootOrder(PoolBuffer& cached, std::span<const uint8_t> defaultOrder);
bool HasBbsTable();
EFI_HANDLE GetBbsDeviceHandle(uint16_t bbsIndex);

// The power-on screen

void EnsurePostScreen();
EFI_STATUS StopPostKeyTimer();
PostStateAddresses GetPostStateAddresses();

// Text dialogs

uint8_t ShowTextMessageBox(const MessageRecord& record, uint8_t type);
Access PromptPostPassword(uint64_t& attemptsLeft);
void SetAccessLevel(Access level);
