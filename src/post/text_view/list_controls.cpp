#include "post/text_view/list_controls.h"

#include "engine/health/driver_health.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "post/boot/boot_devices.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/list_entries.h"
#include "post/boot/order_questions.h"
#include "post/text_view/control_map.h"

namespace {

PageRecord* FindDynamicPage(uint16_t position) {
  for (PageRecord& page : CurrentTables().pages) {
    if (page.IsLive() && page.HasFlag(PAGE_FLAG_DYNAMIC) && position-- == 0) return &page;
  }
  return nullptr;
}

std::optional<std::u16string> EntryName(SpecialKind kind, uint16_t index) {
  switch (kind) {
    case SpecialKind::BootOption: return GetBootDeviceName(index);
    case SpecialKind::DriverHealth: return GetDriverHealthName(index);
    case SpecialKind::ControllerHealth: return GetControllerHealthName(index);
    case SpecialKind::LegacyGroup: {
      const BootOption* group = GetLegacyOption(index);
      return group ? std::optional(group->description) : std::nullopt;
    }
    case SpecialKind::DynamicPages: {
      const PageRecord* page = FindDynamicPage(index);
      return page ? FindHiiString(page->hiiHandle, page->subtitleId != 0 ? page->subtitleId : page->titleId)
                  : std::nullopt;
    }
    default: return std::nullopt;
  }
}

// A dynamic page's entry opens the page at its position, and the page moves under the list's own page.
bool LinkDynamicPage(QuestionRecord& entry, const QuestionRecord& listQuestion, uint16_t index) {
  PageRecord* page = FindDynamicPage(index);
  if (!page) return false;
  page->parentIndex = listQuestion.pageIndex;
  entry.targetPageIndex = page->pageIndex;
  return true;
}

// Another driver's form keeps its own texts. Any other entry is named for what it stands for, or else numbered.
void LabelListControl(QuestionControl& control, const QuestionRecord& listQuestion, SpecialKind kind, uint16_t index,
                      const std::optional<FormListEntry>& form) {
  if (form) {
    control.SetPrompt([form] { return GetHiiString(form->hiiHandle, form->promptId); });
    control.SetHelp([form] { return GetHiiString(form->hiiHandle, form->helpId); });
    return;
  }
  const bool isOneOf = listQuestion.opcode->OpCode == EFI_IFR_ONE_OF_OP;
  control.SetPrompt([=, handle = listQuestion.hiiHandle, id = GetQuestionPromptId(listQuestion.opcode)] {
    const auto name = isOneOf ? std::nullopt : EntryName(kind, index);
    return name ? *name : Format(GetHiiString(handle, id), index + 1);
  });
}

}  // namespace

void AddListControls(TextFrame& frame, const QuestionRecord& listQuestion) {
  const auto special = GetSpecialControlOptions(listQuestion);
  if (!special || !listQuestion.opcode) return;
  const SpecialKind kind = special->control->kind;
  AnnounceListing(listQuestion, *special->control);
  // Form sets that are added later, or replaced while they are shown, are placed under this page too.
  if (kind == SpecialKind::DynamicPages) Links.dynamicPageParent = listQuestion.pageIndex;

  for (uint16_t index = 0, count = CountListEntries(special->variableIndex); index < count; ++index) {
    auto entry = CopyForListEntry(listQuestion, index);
    if (!entry) return;
    if (listQuestion.opcode->OpCode == EFI_IFR_ONE_OF_OP) BuildListEntryOptions(*entry, kind, index);
    if (kind == SpecialKind::DynamicPages && !LinkDynamicPage(*entry, listQuestion, index)) return;
    // The entry stands for another driver's form, and its callback goes to that driver.
    const auto form = kind == SpecialKind::DriverCallback ? ReadFormListEntry(index) : std::nullopt;
    if (form) entry->hiiHandle = form->hiiHandle;
    if (QuestionControl* control = AsQuestionControl(frame.AddControl(*entry)))
      LabelListControl(*control, listQuestion, kind, index, form);
  }
}
