#include "post/logo/post_logo.h"

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/security/password.h"
#include "engine/support/post_status.h"
#include "pictures/logo.h"
#include "platform/firmware.h"
#include "platform/fv_file.h"
#include "platform/uefi/oem_badging.h"
#include "post/logo/bgrt.h"
#include "post/logo/post_image.h"
#include "post/logo/video_mode.h"
#include "post/post_session.h"
#include "strings/post_logo.h"

namespace {

constexpr uint8_t QUIET_BOOT_SCALED = 2;
constexpr PixelSize LARGE_SCREEN = {3840, 2160};

constexpr size_t KEY_PROMPT_BOTTOM_MARGIN = 60;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL KEY_PROMPT_COLOR = {0x98, 0x98, 0x98, 0};

// A driver whose list of badges never ends must not keep the machine from booting.
constexpr size_t MAX_BADGES_PER_DRIVER = 64;

// The pictures that together make up the logo.
class LogoComposer {
 public:
  void Add(std::span<const uint8_t> data, uint32_t placement, int64_t x, int64_t y) {
    // A mode change would wipe the pictures that are already there.
    const DrawnImage drawn = DrawPostImage(data, placement, x, y, empty_ ? ModeChange::Allowed : ModeChange::Forbidden);
    if (IsError(drawn.status)) {
      failed_ = true;
      return;
    }
    empty_ = false;
    CurrentPost().logo.pictureSize = drawn.size;
  }

  bool Failed() const { return failed_; }

 private:
  LogoDrawScope scope_;
  bool empty_ = true;
  bool failed_ = false;
};

void AddLogoFile(LogoComposer& logo) {
  PoolBuffer data;
  if (IsError(ReadFvFileSection(PICTURE_POST_LOGO, data))) return;
  CurrentPost().logo.scaleMode = IsScaledLogoSelected();
  if (CurrentPost().logo.scaleMode) SelectPostVideoMode();
  logo.Add(data, CurrentPost().logo.scaleMode ? PLACE_CENTER_TOP : PLACE_CENTER, 0, 0);
}

void AddBadges(LogoComposer& logo, OemBadgingProtocol& badging) {
  uint32_t instance = 0;
  for (size_t i = 0; i < MAX_BADGES_PER_DRIVER; ++i) {
    uint32_t format = 0, placement = 0;
    const uint8_t* data = nullptr;
    UINTN size = 0, x = 0, y = 0;
    if (IsError(badging.GetImage(&badging, &instance, &format, &data, &size, &placement, &x, &y))) return;
    logo.Add({data, data ? size : 0}, placement, x, y);
  }
}

bool DrawLogoPictures() {
  LogoComposer logo;
  AddLogoFile(logo);
  for (const EFI_HANDLE handle : LocateHandles(OemBadgingProtocol::GUID)) {
    if (auto* badging = HandleProtocol<OemBadgingProtocol>(handle)) AddBadges(logo, *badging);
  }
  return !logo.Failed();
}

}  // namespace

bool IsScaledLogoSelected() {
  const auto record = LoadPasswordVariable();
  return record && record->quietBoot == QUIET_BOOT_SCALED;
}

bool IsLargeScreen(PixelSize screen) {
  return screen.width >= LARGE_SCREEN.width || screen.height >= LARGE_SCREEN.height;
}

void DrawPostLogo() {
  const bool drawn = DrawLogoPictures();
  const auto screen = GetGraphicsResolution();
  if (!screen) return;
  CurrentPost().logo.savedVideo.width = screen->width;
  CurrentPost().logo.savedVideo.height = screen->height;
  if (!drawn) return;

  if (CurrentPost().logo.scaleMode) BuildBgrtTable(CaptureLogoToBmp(), LogoBounds().x, LogoBounds().y, true);
  if (!IsLargeScreen(*screen)) {
    DrawGraphicsText(GetHiiString(STR_SETUP_KEY_PROMPT).c_str(), 0, KEY_PROMPT_BOTTOM_MARGIN, PLACE_CENTER_BOTTOM,
                     KEY_PROMPT_COLOR, BLACK_PIXEL);
  }
}
