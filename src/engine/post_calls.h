// What the engine needs of the post layer, which defines everything declared here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/security/password.h"
#include "platform/pool.h"
#include "platform/uefi/setup_services.h"

// Boot and driver options

// What the cached orders hold in place of a disabled entry.
extern uint16_t BootDisabledMarker;
extern uint16_t DriverDisabledMarker;

// The load option's attributes; nothing when no loaded option has that number.
std::optional<uint32_t> GetBootOptionAttributes(uint16_t number);
std::optional<uint32_t> GetDriverOptionAttributes(uint16_t number);

// Each puts `value`, an entry or the disabled marker, at byte `offset` of the cached order and returns the whole new
// order, which the engine then caches. Empty when there is no such order or position.
PoolBuffer ChangeBootOrderPosition(uint16_t value, size_t offset);
PoolBuffer ChangeDriverOrderPosition(uint16_t value, size_t offset);
PoolBuffer SetLegacyDevOrderItem(uint16_t value, size_t offset);

// Takes back the deletions that have not been saved, for when the orders are about to be read from the store again.
void RestoreDeletedOptions();

// Legacy devices

struct LegacyOptionGroup {
  size_t offset = 0;                 // of the option's group in the cached LegacyDevOrder
  std::vector<uint16_t> bbsIndexes;  // of all its devices, disabled ones too
};
// Nothing unless the option exists and is a BBS option.
std::optional<LegacyOptionGroup> GetLegacyOptionGroup(uint16_t number);
void SetLegacyGroupOffset(uint16_t number, size_t offset);
// What VARIABLE_BOOT_OVERRIDE holds for the group that the legacy device-order page edits: its device count. Nothing
// while no group is selected or once its option is gone.
std::optional<uint16_t> GetBootOverrideEntry();
// Replaces `cached` with the default's groups, laid out in boot order.
void RebuildLegacyBootOrder(PoolBuffer& cached, std::span<const uint8_t> defaultOrder);
// Whether there is a legacy BIOS that gives its BBS table.
bool HasBbsTable();
// The handle of a BBS table entry; null when there is none.
EFI_HANDLE GetBbsDeviceHandle(uint16_t bbsIndex);

// The power-on screen

// Starts the power-on screen unless it has been started.
void EnsurePostScreen();
EFI_STATUS StopPostKeyTimer();
extern bool SetupRequested;
// The platform's PostStateDataProtocol record, or null.
extern const uint8_t* PostStateData;

// The addresses that an external post UI is given, so that it can follow and change the post layer's state.
struct PostStateAddresses {
  void* graphicsOutput;
  void* quietBootFlag;
  void* bgrtValues[2];
};
PostStateAddresses GetPostStateAddresses();

// Text dialogs

// Returns the index of the chosen button; 255 when the box could not be shown.
uint8_t ShowTextMessageBox(const MessageRecord& record, uint8_t type);
// Returns the level granted, having recorded it; ACCESS_NONE when the attempts ran out.
Access PromptPostPassword(uint64_t& attemptsLeft);
void SetAccessLevel(Access level);
