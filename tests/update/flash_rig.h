// Setup with a USB stick, and an update driver that records what is asked of it.
#pragma once

#include "engine/support/nvram.h"
#include "pages/setup_rig.h"
#include "platform/firmware.h"
#include "update/images.h"

class FlashRig : public SetupRig {
 public:
  // The update driver's callbacks are given no context, so they find the rig through this pointer.
  // The newest rig owns it, which allows one rig at a time.
  explicit FlashRig(sandbox::Resolution mode = {1024, 768}) : SetupRig(mode) { current_ = this; }

  void OpenUtility() {
    OpenSetup();
    OpenTab(u"Tool");
    Activate(u"ZY Flash 3 Utility");
  }

  void PressTwice(std::u16string_view tile) {
    Click(tile);
    Click(tile);
  }

  // Clicks the first text that contains `part`.
  void ClickRow(std::u16string_view part) {
    for (const std::u16string& text : Texts()) {
      if (text.find(part) != text.npos) return Click(text);
    }
    ADD_FAILURE() << "no such row";
  }

  bool WaitFor(std::u16string_view text) {
    return machine.RunUntil([&] { return Shows(text); }, 10'000);
  }

  sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
  // The program runs only when the image is started, by which time the constructor has set
  // `current_`. The null handle makes the firmware create a new one.
  const sandbox::Bytes image = images::Capsule(images::VolumeWithDriver(machine.AddProgram("update", [](const auto&) {
    EFI_HANDLE handle = nullptr;
    return InstallProtocol(handle, &current_->protocol_);
  })));
  bool refuses = false;
  bool fails = false;
  int flashes = 0;
  uint32_t remaining = 0;

 private:
  bool IsProperRequest(const void* given, uint32_t mode) {
    // Reading the flags also clears them, so a caller must set them anew for Check and again for
    // Flash.
    return std::exchange(flags_, 0) == 0x40101 && mode == 16 && std::memcmp(given, image.data(), image.size()) == 0;
  }

  static uint32_t EFIAPI Check(const void* given, FirmwareUpdateProtocol::Progress progress, uint32_t mode) {
    progress();
    current_->remaining = 100;
    // Non-zero means refusal. The request is examined first, so its flags are used up even when
    // `refuses` is set.
    return !current_->IsProperRequest(given, mode) || current_->refuses;
  }

  static uint32_t EFIAPI Flash(const void* given, FirmwareUpdateProtocol::Progress progress, uint32_t mode) {
    if (!current_->IsProperRequest(given, mode) || current_->fails) return 1;
    // Check must have come first, as it sets the 100 steps: at 30 ms each they take 3 seconds. The
    // count drops before `progress` is called, so the last call sees 0.
    while (current_->remaining > 0) {
      BootServices()->Stall(30'000);
      --current_->remaining;
      progress();
    }
    ++current_->flashes;
    return 0;
  }

  static inline FlashRig* current_;
  uint32_t flags_ = 0;
  // The flags and the remaining work are shared by address, so a write on either side is seen at
  // once on the other.
  FirmwareUpdateInfo info_ = {.versionMajor = "25",
                              .versionMinor = "02",
                              .date = "08/15/2019",
                              .flags = &flags_,
                              .remainingWork = &remaining,
                              .model = "VYR TREMBLOIR VII KARN",
                              .error = "The chip is worn out."};
  FirmwareUpdateProtocol protocol_ = {.UpdateInfo = &info_, .Flash = Flash, .Check = Check};
};
