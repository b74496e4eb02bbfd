#include "engine/forms/dynamic_pages.h"

#include <algorithm>

#include "engine/expressions/question_lookup.h"
#include "engine/forms/defaults.h"
#include "engine/forms/form_set_parser.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/refresh_events.h"
#include "engine/hii/callback_context.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/stored_value.h"
#include "platform/firmware.h"

namespace {

struct Replacement {
  EFI_HII_HANDLE handle = nullptr;
  std::vector<uint16_t> freePages;
  std::optional<uint16_t> shownFormId;  // when the page on screen was one of those removed
  bool parentShown = false;
};
Replacement replacement;

std::vector<PageRecord*> PagesOf(EFI_HII_HANDLE handle) {
  std::vector<PageRecord*> pages;
  for (PageRecord& page : CurrentTables().pages) {
    if (page.hiiHandle == handle) pages.push_back(&page);
  }
  return pages;
}

// Unsaved edits outlive a replacement, unless the varstore has changed its size and so its layout.
bool NeedsLoading(uint32_t index, EFI_HII_HANDLE handle, size_t previousCount) {
  const VariableRecord& variable = *GetVariableRecord(index);
  if (index >= previousCount) return true;
  return variable.hiiHandle == handle && !IsNvramVariable(index) && CachedValue(index).size() != variable.size;
}

// Returns which of the variables have no stored value.
std::vector<bool> LoadDynamicVariables(EFI_HII_HANDLE handle, size_t previousCount) {
  GrowValueArrays();
  std::vector<bool> unread(GetVariableCount());
  for (uint32_t i = 0; i < unread.size(); ++i) {
    if (!NeedsLoading(i, handle, previousCount)) continue;
    const std::optional<PoolBuffer> value = ReadStoredValue(i);
    if (!value) continue;
    unread[i] = value->empty() && CachedValue(i).empty();
    for (ValueArray* values : {&Settings().cache, &Settings().standardDefaults, &Settings().manufacturingDefaults}) {
      if (!value->empty() && i < values->size()) (*values)[i] = PoolBuffer::CopyOf(*value);
    }
  }
  return unread;
}

void AddDynamicVariables(EFI_HII_HANDLE handle, size_t previousCount) {
  const std::vector<bool> unread = LoadDynamicVariables(handle, previousCount);
  for (PageRecord* page : PagesOf(handle)) {
    if (page->HasFlag(PAGE_FLAG_DYNAMIC) && page->parentIndex == 0) page->parentIndex = Links.dynamicPageParent;
    ApplyPageDefaults(*page, [&](uint32_t index) { return index < unread.size() && unread[index]; });
  }
}

// Refresh events read the tables, and must not find them half changed.
void ParseDynamicFormSet(FormSetRecord& formSet, std::span<const uint16_t> freePages) {
  const ScopedTpl noRefreshEvents(TPL_CALLBACK);
  formSet.counted = !IsError(ParseFormsPackage(formSet, freePages)) && !formSet.buildTime;
  ResolveRefTargets();
}

// Nobody is left to take the values. A package that declares the varstore again brings its flags back.
void StopSavingVarStores(EFI_HII_HANDLE handle) {
  for (uint32_t i = BuildTimeSetupData().tables.variables.size(); VariableRecord* variable = GetVariableRecord(i);
       ++i) {
    if (variable->hiiHandle == handle && !IsNvramVariable(i)) variable->flags |= VARIABLE_FLAG_NEVER_WRITTEN;
  }
}

// Brings back the page that was on screen, or else the page that listed it.
void ShowAgain(const Replacement& ended) {
  if (!ended.shownFormId || !Links.formPages) return;
  for (const PageRecord* page : PagesOf(ended.handle)) {
    if (page->formId == *ended.shownFormId) return Links.formPages->ShowAdvancedPageById(page->pageIndex);
  }
  if (!ended.parentShown) Links.formPages->ShowAdvancedPageById(Links.dynamicPageParent);
}

}  // namespace

void AddDynamicPageSet(EFI_HII_HANDLE handle, Ref<IfrBuffer> package) {
  if (!HasWorkingCopy()) return;
  if (const FormSetRecord* known = FindFormSetByHandle(handle); known && known->package) UpdateDynamicPageCount(handle);
  if (!package) package = ExportFormsPackage(handle);
  if (!package || handle != replacement.handle) ResetDynamicPageState();
  if (!package) return;

  // Building a page may call a driver back, which would end the replacement too early.
  const Replacement ended = std::exchange(replacement, {});
  const size_t previousCount = GetVariableCount();
  ParseDynamicFormSet(AddFormSetRecord(handle, std::move(package)), ended.freePages);
  AddDynamicVariables(handle, previousCount);
  PublishDynamicPageCount();
  if (!Links.formPages) return;
  Links.formPages->RebindPageNodes();
  for (const PageRecord* page : PagesOf(handle))
    Links.formPages->BuildPageContent(page->pageIndex, page->pageIndex + 1);
  ShowAgain(ended);
}

void UpdateDynamicPageCount(EFI_HII_HANDLE handle) {
  FormSetRecord* formSet = FindFormSetByHandle(handle);
  if (!formSet || !formSet->package) return;
  ResetDynamicPageState();
  CloseRefreshEvents(handle);
  StopSavingVarStores(handle);

  replacement.handle = handle;
  for (PageRecord* page : PagesOf(handle)) {
    if (Links.formPages) Links.formPages->RemovePageTab(*page);
    if (page->pageIndex == Browsing().currentPage) replacement.shownFormId = page->formId;
    replacement.freePages.push_back(page->pageIndex);
    for (QuestionRecord* question : page->questions) question->hiiHandle = nullptr;
    page->hiiHandle = nullptr;
  }
  InvalidateQuestionIndex();

  DropFormSetPackage(*formSet);
  if (std::exchange(formSet->counted, false)) PublishDynamicPageCount();
}

void LeaveRemovedPage() {
  if (!replacement.shownFormId || !Links.formPages || std::exchange(replacement.parentShown, true)) return;
  Links.formPages->ShowAdvancedPageById(Links.dynamicPageParent);
}

EFI_STATUS ResetDynamicPageState() {
  if (!HasWorkingCopy()) return EFI_UNSUPPORTED;
  ShowAgain(std::exchange(replacement, {}));
  return EFI_SUCCESS;
}

void AbandonReplacement() { replacement = {}; }
