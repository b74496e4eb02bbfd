// A platform driver that asks the post flow to skip setup.
#include "engine/support/nvram.h"
#include "platform/module_entry.h"
#include "platform/uefi/post_flow.h"

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return WriteNvram(u"BootFlow", BootFlowGuid, VARIABLE_BS, BytesOf(BOOT_FLOW_SKIP_SETUP));
}
