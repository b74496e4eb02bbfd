#include "post/text_view/page_history.h"

#include <algorithm>

#include "engine/setup_data/setup_data.h"

bool IsModalPage(size_t pageIndex) {
  const PageRecord* page = GetPageByIndex(pageIndex);
  return page && page->HasFlag(PAGE_FLAG_MODAL);
}

size_t TextPageHistory::Find(uint16_t pageIndex) const {
  const PageRecord* page = GetPageByIndex(pageIndex);
  return std::ranges::find_if(entries_, [&](const Entry& entry) { return page && entry.Names(*page); }) -
         entries_.begin();
}

EFI_STATUS TextPageHistory::SwitchPage(uint16_t from, uint16_t to) {
  const PageRecord* target = GetPageByIndex(to);
  if (!target || !target->IsLive()) return EFI_ABORTED;
  if (from == to && !entries_.empty()) return EFI_SUCCESS;
  entries_.resize(target->parentIndex == 0 ? 0 : Find(to));
  entries_.push_back({target->hiiHandle, target->formId});
  return EFI_SUCCESS;
}

std::optional<uint16_t> TextPageHistory::GetParentPage(uint16_t pageIndex) const {
  const size_t position = Find(pageIndex);
  if (position == 0 || position == entries_.size()) return std::nullopt;
  for (const PageRecord& page : CurrentTables().pages) {
    if (entries_[position - 1].Names(page)) return page.pageIndex;
  }
  return std::nullopt;
}
