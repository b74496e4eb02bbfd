// Some processor settings take effect only through the platform's own kind of reset. These hook handlers notice when
// such a setting was saved.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID AmdSetupGuid = Guid("3A997502-647A-4C82-998E-52EF9486A247");

// Offsets in "AmdSetup".
struct WatchedBytes {
  size_t anyChange;
  size_t switchedOn;
};

struct ProcessorWatch {
  uint32_t signature;  // Family and model, without the stepping.
  size_t variableSize;
  std::optional<WatchedBytes> bytes;
};

// Each deliverable defines the rows of its processors.
std::span<const ProcessorWatch> ProcessorWatches();

// Keeps the settings with which the processor was started.
void CacheAmdSetupVariable();
void ResetOnAmdSetupChange();
