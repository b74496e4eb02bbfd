// The row of top-level pages. Left and Right report a MenuPageRecord.
#pragma once

#include <vector>

#include "post/dialogs/text_control.h"

// The indexes of the pages that have an entry.
std::vector<uint16_t> ListTopLevelPages();

class MenuBarControl : public TextControl {
 public:
  size_t GetHeight(size_t) override { return 1; }
  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;
};
