/*
 * Supplies small protocols for key polling, the moments around a boot, and copying data to a
 * legacy region, all on one handle. The first two only leave debug messages, while the copy hands
 * out pieces of a fixed buffer from front to back and never takes one back.
 */
#include "board/services/platform_hooks.h"

#include <cstring>
#include <utility>

#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/uefi/board_hooks.h"

namespace board {
namespace {

// The board has no legacy BIOS, so ordinary memory stands for its region.
alignas(16) uint8_t legacyRegion[512];
size_t legacyRegionUsed;
bool keysPolled;

EFI_STATUS EFIAPI Poll(PostKeyHookProtocol*, UINTN) {
  // Polls repeat, so only the first is reported.
  if (!std::exchange(keysPolled, true)) DebugPrint("board: first key poll\n");
  return EFI_SUCCESS;
}

void EFIAPI BeforeBoot() { DebugPrint("board: before the boot program\n"); }
void EFIAPI AfterBoot() { DebugPrint("board: after the boot program\n"); }

EFI_STATUS EFIAPI CopyToLegacyRegion(const void* data, UINTN alignment, UINTN length, LegacyPlacement* placement) {
  // Rounds up to the next multiple, so alignment must be at least 1: with 5 bytes used and an
  // alignment of 4, (5 + 3) / 4 * 4 = 8.
  const size_t offset = (legacyRegionUsed + alignment - 1) / alignment * alignment;
  // The skipped bytes count too: after 500 used bytes, 8 more at alignment 16 would begin at 512
  // and are refused. A refusal changes nothing.
  if (offset + length > sizeof(legacyRegion)) return EFI_OUT_OF_RESOURCES;
  std::memcpy(legacyRegion + offset, data, length);
  legacyRegionUsed = offset + length;
  *placement = {reinterpret_cast<uintptr_t>(legacyRegion + offset), length};
  return EFI_SUCCESS;
}

PostKeyHookProtocol postKeyHook = {nullptr, Poll};
BootHookProtocol bootHook = {BeforeBoot, AfterBoot};
ExitflagProtocol exitflag = {nullptr, CopyToLegacyRegion};
PendingResetProtocol pendingReset;

}  // namespace

void InstallPlatformHooks() {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &postKeyHook);
  InstallProtocol(handle, &bootHook);
  InstallProtocol(handle, &exitflag);
  InstallProtocol(handle, &pendingReset);
}

}  // namespace board
