#include "post/boot/list_entries.h"

#include <algorithm>
#include <cstring>

#include "engine/forms/callbacks.h"
#include "engine/forms/form_sets.h"
#include "engine/health/driver_health.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/hii/varstore.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/order_questions.h"
#include "post/layer_functions.h"

namespace {

// The question id that the list's driver is called with before its entries are read.
constexpr uint16_t BEFORE_LISTING_QUESTION_ID = 0xFFFE;

// As the list's driver stores them, after a 4-byte header.
struct StoredFormListEntry {
  uint64_t hiiHandle;
  uint16_t promptId;
  uint16_t helpId;
} __attribute__((packed));
static_assert(sizeof(StoredFormListEntry) == 12);
constexpr size_t FORM_LIST_HEADER_SIZE = 4;

void SelectLegacyGroupPage(uint16_t index) {
  SelectLegacyGroup(index);
  const uint16_t entry = GetBootOverrideEntry().value_or(0);
  WriteVariablePart(VARIABLE_BOOT_OVERRIDE, 0, sizeof(entry), &entry);
}

void WriteText(ByteWriter& sources, std::u16string_view text) { sources.Write(text.size()).WriteBytes(BytesIn(text)); }

// The choices of the order lists show the options by their descriptions, with the disabled marker last.
void WriteOptions(ByteWriter& sources, const std::vector<BootOption>& options, uint16_t disabledMarker) {
  sources.Write(options.size()).Write(disabledMarker);
  for (const BootOption& option : options) {
    sources.Write(option.number).Write(option.attributes);
    WriteText(sources, GetBootOptionDescription(option));
    sources.Write(option.groupOffset).Write(option.devices.size());
    for (const LegacyDeviceRecord& device : option.devices) {
      sources.Write(device.bbsIndex);
      WriteText(sources, device.name);
    }
  }
}

void WriteLegacyGroup(ByteWriter& sources) {
  const BootOption* option = CurrentLegacyGroup();
  const auto group = option ? GetCachedLegacyGroup(*option) : std::nullopt;
  sources.Write(option != nullptr).Write(option ? option->number : uint16_t{0});
  sources.Write(group.has_value()).Write(group ? group->EntriesOffset() : 0);
}

void WriteLanguages(ByteWriter& sources) {
  sources.Write(Languages().table.size());
  for (const Language& language : Languages().table) {
    sources.Write(language.code.size()).WriteBytes(BytesIn(language.code));
    WriteText(sources, language.name);
    sources.Write(language.nameId);
  }
}

// Other drivers' pages are listed in the order of the tables, and take their titles from their packages; whether two
// titles agree decides which rows show their adapter's address, and a driver may change a title with its strings alone.
void WriteDynamicPages(ByteWriter& sources) {
  sources.Write(FormSetGeneration());
  for (const PageRecord& page : CurrentTables().pages) {
    if (page.IsLive() && page.HasFlag(PAGE_FLAG_DYNAMIC)) {
      sources.Write(page.pageIndex).WriteUcs2String(GetHiiString(page.hiiHandle, page.titleId));
    }
  }
}

}  // namespace

void AnnounceListing(const QuestionRecord& listQuestion, const SpecialControl& control) {
  if (control.flags & SPECIAL_FLAG_CALL_BEFORE_LISTING) {
    CallConfigAccessCallback(listQuestion.hiiHandle, BEFORE_LISTING_QUESTION_ID, 0);
  }
}

std::optional<FormListEntry> ReadFormListEntry(uint16_t index) {
  ByteReader table(CachedValue(VARIABLE_FORM_LIST));
  table.ReadBytes(FORM_LIST_HEADER_SIZE + index * sizeof(StoredFormListEntry));
  const auto entry = table.Read<StoredFormListEntry>();
  if (table.Failed()) return std::nullopt;
  return FormListEntry{reinterpret_cast<EFI_HII_HANDLE>(entry.hiiHandle), entry.promptId, entry.helpId};
}

uint16_t CountListEntries(uint32_t listVariable) {
  if (listVariable == VARIABLE_FORM_LIST) ReloadCacheEntry(listVariable);
  if (GetVariableRecord(listVariable)->name == u"PlatformLangCodes") return 1;
  uint16_t count = 0;
  return IsError(ReadVariablePart(listVariable, 0, sizeof(count), &count)) ? 0 : count;
}

void WriteListSources(ByteWriter& sources, SpecialKind kind) {
  sources.Write(kind);
  // Entries that are built with a text of ours, or that compare titles, hold it in the language of the moment.
  sources.Write(CurrentLanguage().size()).WriteBytes(BytesIn(CurrentLanguage()));
  switch (kind) {
    case SpecialKind::BootOption:
    case SpecialKind::DriverOption:
    case SpecialKind::LegacyGroup:
      WriteOptions(sources, CurrentBootManager().bootOptions, CurrentBootManager().bootDisabledMarker);
      WriteOptions(sources, CurrentBootManager().driverOptions, CurrentBootManager().driverDisabledMarker);
      WriteLegacyGroup(sources);
      break;
    case SpecialKind::Language: WriteLanguages(sources); break;
    case SpecialKind::DriverCallback: sources.WriteBytes(CachedValue(VARIABLE_FORM_LIST)); break;
    case SpecialKind::DynamicPages: WriteDynamicPages(sources); break;
    default: break;
  }
}

std::optional<QuestionRecord> CopyForListEntry(const QuestionRecord& source, uint16_t key) {
  const IfrOp* end = source.opcode->Scope ? IfrScopeEnd(source.opcode) : nullptr;
  const size_t length = end ? IfrBytes(end) + end->Length - IfrBytes(source.opcode) : source.opcode->Length;
  QuestionRecord copy = source;
  const MutableByteSpan ifr = CloneControlIfr(length / sizeof(EFI_IFR_ONE_OF_OPTION), copy);
  if (ifr.size() < length) return std::nullopt;
  std::memcpy(ifr.data(), source.opcode, length);

  const auto special = GetSpecialControlOptions(copy);
  if (!special) return std::nullopt;
  // In both kinds of comparison the value follows the fixed fields that precede it.
  const size_t valueOffset =
      special->compare->OpCode == EFI_IFR_EQ_ID_VAL_OP ? sizeof(EFI_IFR_QUESTION_REF1) : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
  if (valueOffset + sizeof(key) > special->compare->Length) return std::nullopt;
  std::memcpy(const_cast<uint8_t*>(IfrBytes(special->compare)) + valueOffset, &key, sizeof(key));
  if (copy.opcode->OpCode == EFI_IFR_ONE_OF_OP)
    reinterpret_cast<EFI_IFR_QUESTION*>(ifr.data())->VarStoreInfo = key * sizeof(uint16_t);
  return copy;
}

void BuildListEntryOptions(QuestionRecord& question, SpecialKind kind, uint16_t index) {
  if (kind == SpecialKind::BootOption && question.variableIndex == VARIABLE_BOOT_ORDER) {
    BuildBootOptionOptions(question, index);
  } else if (kind == SpecialKind::DriverOption && question.variableIndex == VARIABLE_DRIVER_ORDER) {
    BuildDriverOptionOptions(question, index);
  } else if (kind == SpecialKind::LegacyGroup) {
    BuildLegacyDeviceOptions(question, index);
  } else if (kind == SpecialKind::Language && !Languages().table.empty()) {
    BuildLanguageOptions(question);
  }
}

void RunListEntryAction(QuestionRecord& question, SpecialKind kind, uint16_t key) {
  switch (kind) {
    case SpecialKind::DriverCallback: CallConfigAccessCallback(question.hiiHandle, key, 0); break;
    case SpecialKind::LegacyGroup: SelectLegacyGroupPage(key); break;
    case SpecialKind::PasswordWriteBack:
      WriteVariableByIndex(VARIABLE_SECOND_PASSWORDS, GetCachedVariable(VARIABLE_SECOND_PASSWORDS));
      break;
    case SpecialKind::DriverHealth: UpdateDrvHealthCtrlCnt(key); break;
    case SpecialKind::ControllerHealth: DriverHealthMenu(question, key); break;
    default: break;
  }
}

EFI_STATUS BootFirstFilePath(std::u16string_view paths) {
  EFI_STATUS status = EFI_NOT_FOUND;
  while (IsError(status) && !paths.empty()) {
    const std::u16string_view path = paths.substr(0, paths.find(u'|'));
    if (!path.empty()) status = BootFilePathOnFileSystems(path);
    paths.remove_prefix(std::min(path.size() + 1, paths.size()));
  }
  return status;
}
