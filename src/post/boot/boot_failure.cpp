#include "post/boot/boot_failure.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/post_status.h"
#include "platform/scope_exit.h"
#include "post/dialogs/post_dialogs.h"
#include "post/logo/bgrt.h"
#include "post/text/text_screen.h"
#include "strings/boot.h"
#include "strings/post_dialogs.h"

namespace {

constexpr uint32_t CATEGORY_SECURITY = 5;

void ShowViolationBox() {
  constexpr uint16_t BUTTONS[] = {STR_OK};
  SetTextMode();
  ClearTextScreen();
  uint8_t answer = 0;
  ShowTextMessageBoxEx(GetHiiString(STR_SECURE_BOOT_VIOLATION).c_str(), GetHiiString(STR_INVALID_SIGNATURE).c_str(),
                       nullptr, CATEGORY_SECURITY, MESSAGE_BOX_CUSTOM, BUTTONS, std::size(BUTTONS), nullptr, 0, &answer,
                       nullptr);
}

}  // namespace

void ShowBootSecurityViolation(EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox();
}

void ShowBootFailure(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  const ScopedValue overLogo(Post.status, POST_STATUS_FRONT_END);
  ShowViolationBox();
  InvalidateBgrtStatus();
}
