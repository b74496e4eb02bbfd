// What the engine's tests hand the engine in place of the layers above it: a post layer and pages that show nothing
// and answer from fields that a test sets, and only the engine's own hook handlers.
#pragma once

#include <optional>

#include "engine/interfaces/post_layer.h"
#include "engine/interfaces/setup_pages.h"

namespace sandbox {

struct StandInPost final : PostLayer {
  uint16_t bootDisabledMarker = 0xFFFF;
  uint16_t driverDisabledMarker = 0xFFFF;
  bool setupRequested = false;
  const uint8_t* postStateData = nullptr;
  // What an external post UI is given the addresses of.
  void* graphicsOutput = nullptr;
  uint8_t quietBootFlag = 0;
  void* bgrtTable = nullptr;
  uint32_t bgrtTableKey = 0;

  uint16_t& BootDisabledMarker() override { return bootDisabledMarker; }
  uint16_t& DriverDisabledMarker() override { return driverDisabledMarker; }
  std::optional<uint32_t> GetBootOptionAttributes(uint16_t) override { return std::nullopt; }
  std::optional<uint32_t> GetDriverOptionAttributes(uint16_t) override { return std::nullopt; }
  PoolBuffer ChangeBootOrderPosition(uint16_t, size_t) override { return {}; }
  PoolBuffer ChangeDriverOrderPosition(uint16_t, size_t) override { return {}; }
  PoolBuffer SetLegacyDevOrderItem(uint16_t, size_t) override { return {}; }
  void RestoreDeletedOptions() override {}
  std::optional<LegacyOptionGroup> GetLegacyOptionGroup(uint16_t) override { return std::nullopt; }
  void SetLegacyGroupOffset(uint16_t, size_t) override {}
  std::optional<uint16_t> GetBootOverrideEntry() override { return std::nullopt; }
  void RebuildLegacyBootOrder(PoolBuffer&, std::span<const uint8_t>) override {}
  bool HasBbsTable() override { return false; }
  EFI_HANDLE GetBbsDeviceHandle(uint16_t) override { return nullptr; }
  void EnsurePostScreen() override {}
  EFI_STATUS StopPostKeyTimer() override { return EFI_SUCCESS; }
  bool SetupRequested() override { return setupRequested; }
  void SetSetupRequested(bool requested) override { setupRequested = requested; }
  const uint8_t* PostStateData() override { return postStateData; }
  PostStateAddresses GetPostStateAddresses() override {
    return {&graphicsOutput, &quietBootFlag, {&bgrtTable, &bgrtTableKey}};
  }
  uint8_t ShowTextMessageBox(const MessageRecord&, uint8_t) override { return 255; }  // as when none can be shown
  Access PromptPostPassword(uint64_t&) override { return Access{}; }                  // as when the attempts ran out
  void SetAccessLevel(Access level) override;
};

struct StandInPages final : SetupPages {
  EFI_STATUS RunGraphicalSetup() override { return EFI_NOT_FOUND; }  // as without graphics
  void UpdateSetupTitleStrings() override {}
  EFI_STATUS ShowEditBox(EFI_HII_HANDLE, uint16_t, uint16_t, char16_t*, size_t) override { return EFI_NOT_READY; }
  bool RunUserProfilePage(UserProfileCallback) override { return false; }
};

}  // namespace sandbox
