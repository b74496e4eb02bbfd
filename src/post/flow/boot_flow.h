// The boot-flow table: what each request for a special start does before the wait, and when nothing could be booted.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"
#include "platform/uefi/post_flow.h"

struct BootFlowEntry;
using BootFlowCallback = EFI_STATUS (*)(const BootFlowEntry& row);

struct BootFlowEntry {
  uint32_t condition = BOOT_FLOW_NORMAL;
  uint16_t formSetClass = 0;  // of the setup page to open; 0 for none
  uint16_t formSetSubclass = 0;
  uint16_t formId = 0;
  uint16_t messageId = 0;       // 0 for no message
  uint16_t messageSeconds = 0;  // 0: it stays
  bool goToPage = false;
  bool useCallbackStatus = true;  // otherwise setup is never left
  bool notStarted = false;        // the fallback asks for another try rather than for setup
  bool tryDefaultBoot = false;
  bool skipSetup = false;
  BootFlowCallback callback = nullptr;
};

EFI_STATUS WriteBootFlow(uint32_t condition);
// Drops every request, for a RunPostFlow that is about to return.
EFI_STATUS ResetBootFlow();

// Null when the table has no such row.
BootFlowEntry* FindBootFlowEntry(uint32_t condition);

// Serves the current request. EFI_UNSUPPORTED: stay in setup for good. EFI_NOT_STARTED: do not wait.
EFI_STATUS ProcessBootFlow();
// Runs when no option booted. EFI_NOT_STARTED asks for another try.
EFI_STATUS ProcessBootFlowFallback();

// Offers the operating system "boot to firmware setup", and turns its request into a boot flow.
EFI_STATUS ApplyOsIndications();
