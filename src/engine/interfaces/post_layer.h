// What the engine needs of the post layer, which implements it and hands it in at entry (see links.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/pool.h"
#include "platform/uefi/setup_services.h"

enum Access : uint32_t;  // of engine/security/password.h

struct LegacyOptionGroup {
  size_t offset = 0;                 // of the option's group in the cached LegacyDevOrder
  std::vector<uint16_t> bbsIndexes;  // of all its devices, disabled ones too
};

// The addresses that an external post UI is given, so that it can follow and change the post layer's state.
struct PostStateAddresses {
  void* graphicsOutput;
  void* quietBootFlag;
  void* bgrtValues[2];
};

class PostLayer {
 public:
  // Boot and driver options

  // What the cached orders hold in place of a disabled entry. An external post UI is given their addresses.
  virtual uint16_t& BootDisabledMarker() = 0;
  virtual uint16_t& DriverDisabledMarker() = 0;

  // The load option's attributes; nothing when no loaded option has that number.
  virtual std::optional<uint32_t> GetBootOptionAttributes(uint16_t number) = 0;
  virtual std::optional<uint32_t> GetDriverOptionAttributes(uint16_t number) = 0;

  // Each puts `value`, an entry or the disabled marker, at byte `offset` of the cached order and returns the whole new
  // order, which the engine then caches. Empty when there is no such order or position.
  virtual PoolBuffer ChangeBootOrderPosition(uint16_t value, size_t offset) = 0;
  virtual PoolBuffer ChangeDriverOrderPosition(uint16_t value, size_t offset) = 0;
  virtual PoolBuffer SetLegacyDevOrderItem(uint16_t value, size_t offset) = 0;

  // Takes back the deletions that have not been saved, for when the orders are about to be read from the store again.
  virtual void RestoreDeletedOptions() = 0;

  // Legacy devices

  // Nothing unless the option exists and is a BBS option.
  virtual std::optional<LegacyOptionGroup> GetLegacyOptionGroup(uint16_t number) = 0;
  virtual void SetLegacyGroupOffset(uint16_t number, size_t offset) = 0;
  // What VARIABLE_BOOT_OVERRIDE holds for the group that the legacy device-order page edits: its device count. Nothing
  // while no group is selected or once its option is gone.
  virtual std::optional<uint16_t> GetBootOverrideEntry() = 0;
  // Replaces `cached` with the default's groups, laid out in boot order.
  virtual void RebuildLegacyBootOrder(PoolBuffer& cached, std::span<const uint8_t> defaultOrder) = 0;
  // Whether there is a legacy BIOS that gives its BBS table.
  virtual bool HasBbsTable() = 0;
  // The handle of a BBS table entry; null when there is none.
  virtual EFI_HANDLE GetBbsDeviceHandle(uint16_t bbsIndex) = 0;

  // The power-on screen

  // Starts the power-on screen unless it has been started.
  virtual void EnsurePostScreen() = 0;
  virtual EFI_STATUS StopPostKeyTimer() = 0;
  // Whether the power-on flow is to open setup next.
  virtual bool SetupRequested() = 0;
  virtual void SetSetupRequested(bool requested) = 0;
  // The platform's PostStateDataProtocol record, or null.
  virtual const uint8_t* PostStateData() = 0;
  virtual PostStateAddresses GetPostStateAddresses() = 0;

  // Text dialogs

  // Returns the index of the chosen button; 255 when the box could not be shown.
  virtual uint8_t ShowTextMessageBox(const MessageRecord& record, uint8_t type) = 0;
  // Returns the level granted, having recorded it; ACCESS_NONE when the attempts ran out.
  virtual Access PromptPostPassword(uint64_t& attemptsLeft) = 0;
  virtual void SetAccessLevel(Access level) = 0;

 protected:
  ~PostLayer() = default;
};
