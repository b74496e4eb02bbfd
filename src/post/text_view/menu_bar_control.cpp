#include "post/text_view/menu_bar_control.h"

#include <algorithm>

#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/hooks.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "post/text/text_drawing.h"
#include "post/text/text_metrics.h"
#include "post/text/text_screen.h"
#include "post/text_view/page_history.h"

namespace {

constexpr char16_t MORE_MARKER = u'►';

// Forms can make their parents a ring, so the walk is bounded.
uint16_t TopLevelAncestor(uint16_t pageIndex) {
  for (size_t depth = 0; depth < GetPageCount(); ++depth) {
    const PageRecord* page = GetPageByIndex(pageIndex);
    if (!page || page->parentIndex == 0) break;
    pageIndex = page->parentIndex;
  }
  return pageIndex;
}

std::u16string EntryText(uint16_t pageIndex) {
  const PageRecord& page = *GetPageByIndex(pageIndex);
  return Format(u" %s ", GetHiiString(page.hiiHandle, page.subtitleId != 0 ? page.subtitleId : page.titleId));
}

}  // namespace

std::vector<uint16_t> ListTopLevelPages() {
  std::vector<uint16_t> pages;
  for (const PageRecord& page : CurrentTables().pages) {
    const bool topLevel = page.pageIndex != 0 && page.parentIndex == 0 && page.IsLive();
    if (topLevel && !page.HasFlag(PAGE_FLAG_HIDDEN | PAGE_FLAG_DYNAMIC)) pages.push_back(page.pageIndex);
  }
  return pages;
}

size_t MenuBarControl::CurrentEntry(const std::vector<uint16_t>& pages) const {
  return current_ < pages.size() ? current_
                                 : std::ranges::find(pages, TopLevelAncestor(Browsing().currentPage)) - pages.begin();
}

EFI_STATUS MenuBarControl::Draw() {
  uint8_t selectedForeground = 0, selectedBackground = 0;
  GetColorSchemeHook({.selectedTitleBackground = &selectedBackground,
                      .selectedTitleForeground = &selectedForeground,
                      .popupForeground = &foreground_,
                      .popupBackground = &background_});
  const std::vector<uint16_t> pages = ListTopLevelPages();
  const size_t selected = CurrentEntry(pages);
  const size_t end = column_ + width_ - 1;

  // The row scrolls just far enough to show the selected entry.
  size_t first = selected < pages.size() ? selected : 0;
  for (size_t used = pages.empty() ? 0 : GetStringDisplayWidth(EntryText(pages[first])); first > 0; --first) {
    used += GetStringDisplayWidth(EntryText(pages[first - 1]));
    if (column_ + 1 + used > end) break;
  }
  DrawRepeated(column_, row_, width_, u' ', Attribute());
  size_t next = first;
  for (size_t column = column_ + 1; next < pages.size(); ++next) {
    const std::u16string text = EntryText(pages[next]);
    if (column + GetStringDisplayWidth(text) > end) break;
    DrawStringAt(column, row_, text, next == selected ? selectedForeground | selectedBackground : Attribute());
    column += GetStringDisplayWidth(text);
  }
  if (first > 0 || next < pages.size()) DrawRepeated(end, row_, 1, MORE_MARKER, Attribute());
  MarkOwnRowsDirty();
  return EFI_SUCCESS;
}

EFI_STATUS MenuBarControl::ProcessAction(ActionRecord& action) {
  const uint32_t code = action.Code();
  if ((code != ACTION_LEFT && code != ACTION_RIGHT) || IsModalPage(Browsing().currentPage)) return EFI_UNSUPPORTED;
  const std::vector<uint16_t> pages = ListTopLevelPages();
  // Below a top-level page the keys do nothing.
  const size_t current = CurrentEntry(pages);
  if (current < pages.size() && std::ranges::find(pages, Browsing().currentPage) != pages.end()) {
    Notify(MenuPageRecord{pages[(current + (code == ACTION_RIGHT ? 1 : pages.size() - 1)) % pages.size()]});
  }
  return EFI_SUCCESS;
}
