#include "engine/forms/parse_limit.h"

#include "platform/firmware.h"
#include "platform/uefi/post_services.h"

void ReportParseLimit(const char16_t* message) {
  constexpr uint64_t SECONDS_SHOWN = 20;
  auto* post = LocateProtocol<PostServicesProtocol>();
  EFI_EVENT timer = nullptr;
  if (post && !IsError(post->ShowInfoBox(u" Unrecoverable Error", message, SECONDS_SHOWN, &timer))) return;
  if (auto* console = SystemTable()->ConOut) console->OutputString(console, message);
}
