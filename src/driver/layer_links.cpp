// The post layer and the pages as the engine sees them: each call goes on to the function of that layer.
#include "driver/layer_links.h"

#include "driver/hook_table.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/security/password.h"
#include "pages/dialogs/message_box.h"
#include "pages/entry/graphical_setup.h"
#include "pages/entry/post_pages.h"
#include "pages/flash_utility.h"
#include "pages/user_profile/user_profile_page.h"
#include "post/boot/boot_manager.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_state.h"
#include "post/layer_functions.h"
#include "post/post_session.h"
#include "update/zy_flash.h"

namespace {

class PostCalls final : public PostLayer {
 public:
  uint16_t& BootDisabledMarker() override { return CurrentBootManager().bootDisabledMarker; }
  uint16_t& DriverDisabledMarker() override { return CurrentBootManager().driverDisabledMarker; }
  std::optional<uint32_t> GetBootOptionAttributes(uint16_t number) override {
    return ::GetBootOptionAttributes(number);
  }
  std::optional<uint32_t> GetDriverOptionAttributes(uint16_t number) override {
    return ::GetDriverOptionAttributes(number);
  }
  PoolBuffer ChangeBootOrderPosition(uint16_t value, size_t offset) override {
    return ::ChangeBootOrderPosition(value, offset);
  }
  PoolBuffer ChangeDriverOrderPosition(uint16_t value, size_t offset) override {
    return ::ChangeDriverOrderPosition(value, offset);
  }
  PoolBuffer SetLegacyDevOrderItem(uint16_t value, size_t offset) override {
    return ::SetLegacyDevOrderItem(value, offset);
  }
  void RestoreDeletedOptions() override { ::RestoreDeletedOptions(); }
  std::optional<LegacyOptionGroup> GetLegacyOptionGroup(uint16_t number) override {
    return ::GetLegacyOptionGroup(number);
  }
  void SetLegacyGroupOffset(uint16_t number, size_t offset) override { ::SetLegacyGroupOffset(number, offset); }
  std::optional<uint16_t> GetBootOverrideEntry() override { return ::GetBootOverrideEntry(); }
  void RebuildLegacyBootOrder(PoolBuffer& cached, std::span<const uint8_t> defaultOrder) override {
    ::RebuildLegacyBootOrder(cached, defaultOrder);
  }
  bool HasBbsTable() override { return ::HasBbsTable(); }
  EFI_HANDLE GetBbsDeviceHandle(uint16_t bbsIndex) override { return ::GetBbsDeviceHandle(bbsIndex); }
  void EnsurePostScreen() override { ::EnsurePostScreen(); }
  EFI_STATUS StopPostKeyTimer() override { return ::StopPostKeyTimer(); }
  bool SetupRequested() override { return CurrentPost().setupRequested; }
  void SetSetupRequested(bool requested) override { CurrentPost().setupRequested = requested; }
  const uint8_t* PostStateData() override { return ::PostStateData(); }
  PostStateAddresses GetPostStateAddresses() override { return ::GetPostStateAddresses(); }
  uint8_t ShowTextMessageBox(const MessageRecord& record, uint8_t type) override {
    return ::ShowTextMessageBox(record, type);
  }
  Access PromptPostPassword(uint64_t& attemptsLeft) override { return ::PromptPostPassword(attemptsLeft); }
  void SetAccessLevel(Access level) override { ::SetAccessLevel(level); }
};

class PagesCalls final : public SetupPages {
 public:
  EFI_STATUS RunGraphicalSetup() override { return ::RunGraphicalSetup(); }
  void UpdateSetupTitleStrings() override { ::UpdateSetupTitleStrings(); }
  EFI_STATUS ShowEditBox(EFI_HII_HANDLE hiiHandle, uint16_t titleId, uint16_t promptId, char16_t* text,
                         size_t maxCharacters) override {
    return ::ShowEditBox(hiiHandle, titleId, promptId, text, maxCharacters);
  }
  bool RunUserProfilePage(UserProfileCallback callback) override { return ::RunUserProfilePage(callback); }
};

PostCalls postCalls;
PagesCalls pagesCalls;

}  // namespace

void ConnectLayers() {
  Links.post = &postCalls;
  Links.pages = &pagesCalls;
  Links.hooks = HookTable();
  Links.hookDefaults = HookDefaults();
  // The power-on flow and the pages call up too, and may do so before the entry has gone further: the power-on flow
  // asks for the processor's generation when it names a drive.
  CurrentPost().pages = &PagesForPost();
  InstalledFlashUtility = &ZyFlash();
}
