// The way by which the user came to the current page. Pages are remembered by package and form id, which outlast a
// driver's replacing its forms.
#pragma once

#include <optional>
#include <vector>

#include "engine/setup_data/records.h"

// False for an index beyond the pages.
bool IsModalPage(size_t pageIndex);

class TextPageHistory {
 public:
  // A page that is in the history cuts it back, and a top-level page starts it anew. EFI_ABORTED when there is no such
  // page.
  EFI_STATUS SwitchPage(uint16_t from, uint16_t to);
  // The page before that one; nothing for the first, and for one that is not in the history.
  std::optional<uint16_t> GetParentPage(uint16_t pageIndex) const;
  bool Contains(uint16_t pageIndex) const { return Find(pageIndex) < entries_.size(); }

 private:
  struct Entry {
    EFI_HII_HANDLE hiiHandle;
    uint16_t formId;

    bool Names(const PageRecord& page) const { return page.hiiHandle == hiiHandle && page.formId == formId; }
  };

  size_t Find(uint16_t pageIndex) const;

  std::vector<Entry> entries_;
};
