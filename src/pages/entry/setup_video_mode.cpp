/*
 * Sets the first graphics mode that is 1024 pixels wide, whatever its height; without such a mode,
 * without graphics or after a failed query the current mode stays.
 */
#include "pages/entry/setup_video_mode.h"

#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/uefi/graphics_output.h"

void SelectGopMode1024() {
  constexpr uint32_t SETUP_WIDTH = 1024;
  auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  for (uint32_t mode = 0; graphics && mode < graphics->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* answer = nullptr;
    if (IsError(graphics->QueryMode(graphics, mode, &size, &answer))) return;
    // QueryMode allocates the answer and leaves it to the caller to free, on each turn of the
    // loop.
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info(answer);
    if (info->HorizontalResolution != SETUP_WIDTH) continue;
    graphics->SetMode(graphics, mode);
    return;
  }
}
