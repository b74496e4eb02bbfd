// A summary item as a page shows it.
#pragma once

#include "engine/hii/hii_strings.h"
#include "pages/system_info/board_info.h"
#include "strings/zy_mode.h"

// "N/A" when the provider has nothing to say.
inline std::u16string ReadSummary(SummaryItem item) {
  auto summary = BoardInfoProviders.BuildSystemSummaryText(item);
  return summary ? std::move(summary->text) : GetHiiString(STR_ZY_NO_READING);
}
