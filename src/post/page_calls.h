// What the power-on code needs of the graphical setup pages, which define these calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/uefi/base.h"

// Runs the graphical front end until the user leaves it, with InSetupFlag set. EFI_NOT_FOUND at once without graphics
// or a pointer service.
EFI_STATUS RunGraphicalSetup();
// Formats the version and the year into the title strings.
void UpdateSetupTitleStrings();

struct GuiHotKey {
  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
  void (*handler)();
  bool flag;
};

// The rows of GUI_HOT_KEY_TABLE.
std::span<const GuiHotKey> GuiHotKeyTable();

// Set while there is a hosted drawing window. True when that takes the pointer at this position.
inline bool (*ClientPointerRoute)(int32_t x, int32_t y) = nullptr;

// GetCoreMhz of the operation set for the board's processor; nothing when this build has no set for it.
std::optional<uint32_t> ReadCoreMhz(std::span<const uint8_t> overclockSettings);

// Sets PendingBootFlow when a wizard or an update is to go on after a reset.
void CheckStartModeFlags();
// Sets SetupRequested when a secure erase is to go on after a reset.
void ReadSecureEraseRequest();
void SelectGopMode1024();
// The processor's generation, 1 to 6; 255 for an unknown one.
uint8_t GetCpuGeneration();
