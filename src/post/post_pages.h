// What the power-on code needs of the graphical setup pages. The pages implement it, and the driver's entry hands it
// to the power-on session.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct GuiHotKey {
  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
  void (*handler)();
  bool flag;
};

class PostPages {
 public:
  // The rows of GUI_HOT_KEY_TABLE.
  virtual std::span<const GuiHotKey> GuiHotKeyTable() const = 0;
  // GetCoreMhz of the operation set for the board's processor; nothing when this build has no set for it.
  virtual std::optional<uint32_t> ReadCoreMhz(std::span<const uint8_t> overclockSettings) const = 0;
  // The processor's generation, 1 to 6; 255 for an unknown one.
  virtual uint8_t GetCpuGeneration() const = 0;

  // Whether a wizard or an update is to go on after a reset.
  virtual bool IsStartModeRequested() const = 0;
  // Whether a secure erase is to go on after a reset.
  virtual bool IsSecureEraseRequested() const = 0;
  virtual void SelectGopMode1024() = 0;

 protected:
  ~PostPages() = default;
};
