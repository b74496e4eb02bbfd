#include "pages/advanced/list_rows.h"

#include <algorithm>
#include <cstring>

#include "engine/forms/form_sets.h"
#include "engine/health/driver_health.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/hii/varstore.h"
#include "engine/page_calls.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "pages/advanced/control_rows.h"
#include "pages/advanced/question_values.h"
#include "pages/menu/page_lookup.h"
#include "platform/uefi/legacy_bios.h"
#include "post/boot/boot_devices.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/list_entries.h"
#include "post/boot/order_questions.h"
#include "strings/advanced.h"

namespace {

struct LegacyGroupTitle {
  uint16_t bbsType;
  uint16_t textId;
};
constexpr LegacyGroupTitle LEGACY_GROUP_TITLES[] = {
    {BBS_FLOPPY, STR_FLOPPY_PRIORITIES}, {BBS_HARD_DISK, STR_HARD_DRIVE_PRIORITIES},
    {BBS_CDROM, STR_CDROM_PRIORITIES},   {BBS_PCMCIA, STR_PCMCIA_PRIORITIES},
    {BBS_USB, STR_USB_PRIORITIES},       {BBS_EMBEDDED_NETWORK, STR_NETWORK_PRIORITIES},
    {BBS_BEV, STR_BEV_PRIORITIES},
};

bool IsOneOf(const QuestionRecord& question) { return question.opcode->OpCode == EFI_IFR_ONE_OF_OP; }

bool IsBootList(uint32_t listVariable) {
  return listVariable == VARIABLE_BOOT_OPTION_COUNT || listVariable == VARIABLE_BOOT_DEVICE_COUNT;
}

bool IsSkippedAsDisabled(const QuestionRecord& question, uint32_t listVariable, uint16_t index) {
  return BootMenuHideSettings.skipDisabled && IsBootList(listVariable) && !IsOneOf(question) &&
         IsBootDeviceDisabled(index);
}

bool IsHiddenOption(const QuestionRecord& question, uint32_t listVariable, uint16_t index) {
  const bool editsOptions = IsDeleteList(question) || question.variableIndex == VARIABLE_ADD_BOOT_OPTION ||
                            question.variableIndex == VARIABLE_ADD_DRIVER_OPTION;
  if (!BootMenuHideSettings.hideHidden || editsOptions) return false;
  if (!IsBootList(listVariable) && listVariable != VARIABLE_DRIVER_OPTION_COUNT) return false;
  const auto& options = IsBootList(listVariable) ? BootOptionList : DriverOptionList;
  return index < options.size() && options[index].IsHidden();
}

void FillOneOfEntry(ControlRow& row, SpecialKind kind, uint16_t position) {
  row.entryPrompt = [&source = row.source, position] { return Format(GetQuestionPrompt(source), position + 1); };
  BuildListEntryOptions(*row.entry, kind, row.entryIndex);
}

std::u16string LegacyGroupName(uint16_t index) {
  const BootOption* option = GetLegacyOption(index);
  if (!option) return {};
  if (option->BbsType() == BBS_HARD_DISK && option->description == u"USB") return GetHiiString(STR_USB_PRIORITIES);
  const auto* title = std::ranges::find(LEGACY_GROUP_TITLES, option->BbsType(), &LegacyGroupTitle::bbsType);
  return GetHiiString(title == std::end(LEGACY_GROUP_TITLES) ? STR_UNKNOWN_PRIORITIES : title->textId);
}

void NameFormListEntry(ControlRow& row) {
  const auto entry = ReadFormListEntry(row.entryIndex);
  if (!entry) return;
  row.entry->hiiHandle = entry->hiiHandle;
  row.entryPrompt = [entry] { return GetHiiString(entry->hiiHandle, entry->promptId); };
  row.entryHelp = [entry] { return GetHiiString(entry->hiiHandle, entry->helpId); };
}

bool LinkToDynamicPage(ControlRow& row) {
  size_t position = 0;
  for (PageRecord& page : CurrentTables().pages) {
    if (!page.IsLive() || !page.HasFlag(PAGE_FLAG_DYNAMIC) || position++ != row.entryIndex) continue;
    page.parentIndex = row.source.pageIndex;
    row.entry->targetPageIndex = page.pageIndex;
    row.entryPrompt = [&page] { return GetPageTitle(page); };
    row.entryHelp = [&page] {
      const FormSetRecord* formSet = FindFormSetByHandle(page.hiiHandle);
      const auto* opcode = formSet && formSet->package ? IfrAs<EFI_IFR_FORM_SET>(formSet->FormSetOpcode()) : nullptr;
      return opcode ? GetHiiString(page.hiiHandle, opcode->Help) : u"";
    };
    return true;
  }
  return false;
}

// False when there turns out to be no such entry.
bool FixListEntryNames(ControlRow& row, SpecialKind kind) {
  const uint16_t index = row.entryIndex;
  switch (kind) {
    case SpecialKind::BootOption: row.entryPrompt = [index] { return GetBootDeviceName(index).value_or(u""); }; break;
    case SpecialKind::DriverCallback: NameFormListEntry(row); break;
    case SpecialKind::LegacyGroup: row.entryPrompt = [index] { return LegacyGroupName(index); }; break;
    case SpecialKind::DriverHealth:
      row.entryPrompt = [index] { return GetDriverHealthName(index).value_or(u""); };
      break;
    case SpecialKind::ControllerHealth:
      row.entryPrompt = [index] { return GetControllerHealthName(index).value_or(u""); };
      break;
    case SpecialKind::DynamicPages: return LinkToDynamicPage(row);
    default: break;
  }
  return true;
}

}  // namespace

bool IsListQuestion(const QuestionRecord& question) { return GetConditionCompareValue(question) == LIST_COMPARE_VALUE; }

void BuildPageNodes(MenuNode& list, QuestionRecord& listQuestion) {
  const auto special = GetSpecialControlOptions(listQuestion);
  if (!special || !listQuestion.opcode) return;
  const SpecialKind kind = special->control->kind;
  AnnounceListing(listQuestion, *special->control);
  if (kind == SpecialKind::DynamicPages) DynamicPageParent = listQuestion.pageIndex;

  const uint16_t count = CountListEntries(special->variableIndex);
  uint16_t hidden = 0;
  for (uint16_t index = 0; index < count; ++index) {
    if (IsSkippedAsDisabled(listQuestion, special->variableIndex, index)) continue;
    if (IsHiddenOption(listQuestion, special->variableIndex, index)) {
      ++hidden;
      continue;
    }
    const uint16_t position = index - hidden;
    const auto row = MakeRef<ControlRow>(listQuestion);
    row->entryIndex = index;
    row->entry = CopyForListEntry(listQuestion, IsOneOf(listQuestion) ? position : index);
    if (!row->entry) break;
    if (IsOneOf(listQuestion)) {
      FillOneOfEntry(*row, kind, position);
    } else if (!FixListEntryNames(*row, kind)) {
      break;
    }
    BuildControlRowNodes(list, row);
  }
  VariablesChanged = false;
}
