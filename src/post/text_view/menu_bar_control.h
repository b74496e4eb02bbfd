// The row of top-level pages. Left and Right report a MenuPageRecord.
#pragma once

#include <vector>

#include "post/dialogs/text_control.h"

// The indexes of the pages that have an entry.
std::vector<uint16_t> ListTopLevelPages();

class MenuBarControl : public TextControl {
 public:
  static constexpr size_t FIRST_ENTRY_INDEX = 2;

  // Makes an entry current, counted from 2 as pages are; a number beyond the entries lets the bar follow the page
  // again. Otherwise the entry of the current page or of its top-level ancestor is current.
  void SetMenuIndex(size_t index) { current_ = index - FIRST_ENTRY_INDEX; }

  size_t GetHeight(size_t) override { return 1; }
  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

 private:
  size_t CurrentEntry(const std::vector<uint16_t>& pages) const;

  size_t current_ = SIZE_MAX;
};
