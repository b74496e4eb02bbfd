#include "pages/menu/page_lookup.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"

namespace {

template <typename Predicate>
PageRecord* FindLivePage(Predicate matches) {
  for (PageRecord& page : CurrentTables().pages) {
    if (page.IsLive() && matches(page)) return &page;
  }
  return nullptr;
}

}  // namespace

bool IsBoardForm(const PageRecord& page, uint16_t formId) {
  if (page.formId != formId) return false;
  const FormSetGuidRecord* formSet = GetPageFormSet(page);
  return !formSet || formSet->guid == SetupFormSetGuid;
}

PageRecord* FindPageByFormId(uint16_t formId) {
  return FindLivePage([formId](const PageRecord& page) { return IsBoardForm(page, formId); });
}

PageRecord* FindPageByFormsetAndForm(const EFI_GUID& formSet, uint16_t formId) {
  return FindLivePage([&](const PageRecord& page) {
    return page.formId == formId && GetPageFormSet(page) && GetPageFormSet(page)->guid == formSet;
  });
}

PageRecord* FindPageById(uint16_t pageIndex) {
  PageRecord* page = GetPageByIndex(pageIndex);
  return page && page->IsLive() ? page : nullptr;
}

PageRecord* ParentPageOf(const PageRecord& page) {
  PageRecord* parent = page.parentIndex == 0 ? nullptr : FindPageById(page.parentIndex);
  return parent && parent != &page && !IsBoardForm(*parent, FORM_ROOT) ? parent : nullptr;
}

std::vector<const PageRecord*> PathToPage(const PageRecord& page) {
  std::vector<const PageRecord*> path;
  // A driver's forms may name each other as parents.
  for (const PageRecord* step = &page; step && std::ranges::count(path, step) == 0; step = ParentPageOf(*step)) {
    path.insert(path.begin(), step);
  }
  return path;
}

uint16_t TopLevelFormOf(uint16_t pageIndex) {
  const PageRecord* page = GetPageByIndex(pageIndex);
  return page ? PathToPage(*page).front()->formId : 0;
}

std::u16string GetPageTitle(const PageRecord& page) { return GetHiiString(page.hiiHandle, page.titleId); }
