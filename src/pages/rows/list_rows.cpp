#include "pages/rows/list_rows.h"

#include <algorithm>
#include <cstring>

#include "engine/forms/form_sets.h"
#include "engine/health/driver_health.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/hii/varstore.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/device_paths.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "pages/menu/page_lookup.h"
#include "pages/rows/control_rows.h"
#include "pages/rows/question_values.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/legacy_bios.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/list_entries.h"
#include "post/boot/order_questions.h"
#include "strings/advanced.h"

namespace {

// Its first form is the front page of the platform's own browser.
constexpr EFI_GUID PLATFORM_FORM_SET_GUID = Guid("80E1202E-2697-4264-9CC9-80762C3E5863");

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
  const auto& options =
      IsBootList(listVariable) ? CurrentBootManager().bootOptions : CurrentBootManager().driverOptions;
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

bool IsListedDynamicPage(const PageRecord& page) { return page.IsLive() && page.HasFlag(PAGE_FLAG_DYNAMIC); }

// The Ethernet address in the device path of the form set's driver, as "52:54:00:12:34:56"; empty without one.
std::u16string AdapterAddress(EFI_HII_HANDLE handle) {
  constexpr size_t ETHERNET_ADDRESS_SIZE = 6;
  EFI_HANDLE driver = nullptr;
  if (IsError(GetHiiDriverHandle(handle, driver)) || !driver) return {};
  const EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
  for (const EFI_DEVICE_PATH_PROTOCOL* node : DevicePathNodes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver))) {
    if (node->Is(MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP)) last = node;
  }
  if (!last) return {};
  ByteReader reader(DevicePathNodeBytes(*last).subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)));
  const ByteSpan bytes = reader.ReadBytes(ETHERNET_ADDRESS_SIZE);
  std::u16string address;
  for (const uint8_t byte : bytes) address += Format(address.empty() ? u"%02X" : u":%02X", byte);
  return reader.Failed() ? u"" : address;
}

// Each network adapter brings the same form sets under the same titles. Where two titles agree, the adapter's address
// tells them apart; a form set that shows it in its title already is left as it is.
std::u16string DistinguishingAddress(const PageRecord& page) {
  if (!IsListedDynamicPage(page)) return {};
  const std::u16string title = GetPageTitle(page);
  const bool shared = std::ranges::any_of(CurrentTables().pages, [&](const PageRecord& other) {
    return &other != &page && IsListedDynamicPage(other) && GetPageTitle(other) == title;
  });
  const std::u16string address = shared ? AdapterAddress(page.hiiHandle) : u"";
  return title.find(address) == std::u16string::npos ? address : u"";
}

std::u16string TitleWithAddress(const PageRecord& page, std::u16string_view address) {
  return address.empty() ? GetPageTitle(page) : Format(u"%s (%s)", GetPageTitle(page), address);
}

bool LinkToDynamicPage(ControlRow& row) {
  size_t position = 0;
  for (PageRecord& page : CurrentTables().pages) {
    if (!IsListedDynamicPage(page) || position++ != row.entryIndex) continue;
    page.parentIndex = row.source.pageIndex;
    row.entry->targetPageIndex = page.pageIndex;
    row.entryPrompt = [&page, address = DistinguishingAddress(page)] { return TitleWithAddress(page, address); };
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

std::u16string ListedPageTitle(const PageRecord& page) { return TitleWithAddress(page, DistinguishingAddress(page)); }

bool IsListQuestion(const QuestionRecord& question) { return GetConditionCompareValue(question) == LIST_COMPARE_VALUE; }

void BuildPageNodes(MenuNode& list, QuestionRecord& listQuestion) {
  const auto special = GetSpecialControlOptions(listQuestion);
  if (!special || !listQuestion.opcode) return;
  const SpecialKind kind = special->control->kind;
  AnnounceListing(listQuestion, *special->control);
  if (kind == SpecialKind::DynamicPages) Links.dynamicPageParent = listQuestion.pageIndex;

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
  Settings().ForgetChanged();
}

std::optional<std::vector<uint8_t>> ListRowSources(const QuestionRecord& listQuestion) {
  const auto special = GetSpecialControlOptions(listQuestion);
  if (!special || !listQuestion.opcode) return std::vector<uint8_t>{};
  const SpecialKind kind = special->control->kind;
  if (special->control->flags & SPECIAL_FLAG_CALL_BEFORE_LISTING) return std::nullopt;
  // A controller's entry comes to lead to its form once it has been chosen, and the health lists are what their
  // drivers report at the time, so that neither outlives a visit.
  if (kind == SpecialKind::DriverHealth || kind == SpecialKind::ControllerHealth) return std::nullopt;
  // As a build would, so that the driver's pages stay under the form that showed them last.
  if (kind == SpecialKind::DynamicPages) {
    Links.dynamicPageParent = listQuestion.pageIndex;
    for (PageRecord& page : CurrentTables().pages) {
      if (IsListedDynamicPage(page)) page.parentIndex = listQuestion.pageIndex;
    }
  }

  ByteWriter sources;
  const uint16_t count = CountListEntries(special->variableIndex);
  sources.Write(special->variableIndex).Write(count);
  for (uint16_t index = 0; index < count; ++index) {
    sources.Write(IsSkippedAsDisabled(listQuestion, special->variableIndex, index))
        .Write(IsHiddenOption(listQuestion, special->variableIndex, index));
  }
  WriteListSources(sources, kind);
  return sources.Take();
}

bool CanShowPage(const PageRecord& page) {
  const FormSetGuidRecord* formSet = GetPageFormSet(page);
  if (page.formId == 1 && formSet && formSet->guid == PLATFORM_FORM_SET_GUID) return false;
  return page.IsLive() && page.pageIndex != 0 && !IsBoardForm(page, FORM_ROOT) && !IsBoardForm(page, FORM_NEVER_SHOWN);
}
