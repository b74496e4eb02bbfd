#include "engine/forms/root_page.h"

#include <algorithm>

#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"

namespace {

constexpr uint16_t TAB_FORM_IDS[] = {0x2712, 0x2713, 0x2718, 0x2719, 0x271C, 0x271E, 0x2720, 0x2721};

// The build-time data addresses page 0's REFs as if they followed a package header and a FORM_SET.
constexpr size_t FIRST_REF_OFFSET = sizeof(EFI_HII_PACKAGE_HEADER) + sizeof(EFI_IFR_FORM_SET);
// The entry that has this many before it is set off by a second spacer.
constexpr size_t ENTRIES_BEFORE_GAP = 7;

size_t entryCount = 0;

PageRecord& RootPage() { return CurrentTables().pages.front(); }

bool GiveRefOpcode(QuestionRecord& entry, uint16_t promptId, uint16_t helpId) {
  EFI_IFR_REF ref = {};
  ref.Header = {EFI_IFR_REF_OP, sizeof(ref), false};
  ref.Prompt = promptId;
  ref.Help = helpId;
  Ref<IfrBuffer> ifr = MakeRef<IfrBuffer>();
  ifr->bytes = PoolBuffer::Zeroed(sizeof(ref) + IFR_TERMINATOR_SIZE);
  if (!ifr->bytes) return false;
  std::ranges::copy(BytesOf(ref), ifr->bytes.begin());
  entry.opcode = reinterpret_cast<const IfrOp*>(ifr->bytes.data());
  entry.ifr = std::move(ifr);
  return true;
}

// The first record of all serves as the spacer between entries.
QuestionRecord& AddEntry(EFI_HII_HANDLE handle, uint16_t targetPage) {
  PageRecord& root = RootPage();
  QuestionRecord& entry = CurrentTables().AddQuestion(root, {.hiiHandle = handle,
                                                             .controlType = CONTROL_TYPE_SUBMENU,
                                                             .targetPageIndex = targetPage,
                                                             .flags = QUESTION_FLAG_VISIBLE});
  const size_t spacers = entryCount++ == ENTRIES_BEFORE_GAP ? 2 : 1;
  root.questions.insert(root.questions.end() - 1, spacers, &CurrentTables().controls.front());
  return entry;
}

}  // namespace

EFI_STATUS BeginRootPage(std::span<const TopLevelFormSet> topLevelFormSets) {
  entryCount = 0;
  for (const TopLevelFormSet& topLevel : topLevelFormSets) {
    const auto& formSet = *IfrAs<EFI_IFR_FORM_SET>(topLevel.formSet);
    const size_t offset = FIRST_REF_OFFSET + entryCount++ * sizeof(EFI_IFR_REF);
    for (QuestionRecord* entry : RootPage().questions) {
      if (entry->opcodeOffset == offset && !GiveRefOpcode(*entry, formSet.FormSetTitle, formSet.Help)) {
        return EFI_OUT_OF_RESOURCES;
      }
      if (entry->opcodeOffset == offset || entry->controlType == CONTROL_TYPE_NONE) entry->hiiHandle = topLevel.handle;
    }
  }
  return EFI_SUCCESS;
}

bool IsTabPage(const PageRecord& page) {
  const FormSetGuidRecord* formSet = GetPageFormSet(page);
  return formSet && formSet->guid == SetupFormSetGuid && std::ranges::count(TAB_FORM_IDS, page.formId) != 0;
}

void AddTabPageEntry(const PageRecord& page) {
  if (IsTabPage(page)) GiveRefOpcode(AddEntry(page.hiiHandle, page.pageIndex), page.titleId, 0);
}

void AddFormSetEntry(EFI_HII_HANDLE handle, uint16_t firstPage) {
  for (QuestionRecord* entry : RootPage().questions) {
    if (entry->hiiHandle != handle || entry->controlType != CONTROL_TYPE_SUBMENU || entry->opcode) continue;
    entry->targetPageIndex = firstPage;
    return;
  }
  AddEntry(handle, firstPage);
}
