#include <algorithm>

#include "engine/setup_data/section_format.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/device_paths.h"
#include "engine/support/strings.h"
#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/loaded_image.h"

namespace {

// Empty when the offset lies outside, so that the first read fails.
ByteSpan From(ByteSpan bytes, size_t offset) { return bytes.subspan(std::min(offset, bytes.size())); }

// Calls `parse(offset)` for each offset of the table that `reader` stands at, until it fails.
template <typename Parser>
bool ForEachOffset(ByteReader reader, uint32_t count, Parser parse) {
  for (uint32_t i = 0; i < count; ++i) {
    const auto offset = reader.Read<uint32_t>();
    if (reader.Failed() || !parse(offset)) return false;
  }
  return !reader.Failed();
}

template <typename Parser>
bool ForEachInTable(ByteSpan table, Parser parse) {
  ByteReader reader(table);
  const auto count = reader.Read<uint32_t>();
  return ForEachOffset(reader, count, parse);
}

std::vector<uint8_t> ReadValue(ByteReader& reader, size_t width) {
  const ByteSpan value = reader.ReadBytes(width);
  return {value.begin(), value.end()};
}

// HII handles are not known when the section is built, so the parsers leave them all null.
std::optional<QuestionRecord> ParseQuestion(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto stored = reader.Read<StoredQuestion>();
  QuestionRecord question;
  question.variableIndex = stored.variableIndex;
  question.questionId = stored.questionId;
  question.devicePathId = stored.devicePathId;
  question.controlType = static_cast<ControlType>(stored.controlType);
  question.pageIndex = stored.pageIndex;
  question.targetPageIndex = stored.targetPageIndex;
  question.targetQuestionId = stored.targetQuestionId;
  question.flags = stored.flags;
  question.promptId = stored.promptId;
  question.helpId = stored.helpId;
  question.skippedOpcodes = stored.skippedOpcodes;
  question.opcodeOffset = static_cast<uint32_t>(stored.opcodeOffset);
  question.conditionOffset = static_cast<uint32_t>(stored.conditionOffset);
  question.width = stored.width;
  question.manufacturingDefault = ReadValue(reader, stored.width);
  question.standardDefault = ReadValue(reader, stored.width);
  for (size_t i = 0; i < stored.defaultCount; ++i) {
    const auto storeId = reader.Read<uint16_t>();
    question.defaults.push_back({storeId, ReadValue(reader, stored.width)});
  }
  if (reader.Failed() || stored.opcodeOffset > UINT32_MAX || stored.conditionOffset > UINT32_MAX) return std::nullopt;
  return question;
}

bool ParsePage(ByteSpan bytes, ByteSpan controlArea, SetupTables& tables) {
  ByteReader reader(bytes);
  const auto stored = reader.Read<StoredPage>();
  PageRecord& page = tables.pages.emplace_back();
  page.formSetIndex = stored.formSetIndex;
  page.formId = stored.formId;
  page.subtitleId = stored.subtitleId;
  page.titleId = stored.titleId;
  page.pageIndex = stored.pageIndex;
  page.parentIndex = stored.parentIndex;
  page.flags = stored.flags;
  return ForEachOffset(reader, stored.controlCount, [&](uint32_t offset) {
    auto question = ParseQuestion(From(controlArea, offset));
    if (question) tables.AddQuestion(page, std::move(*question));
    return question.has_value();
  });
}

bool ParseVariables(ByteSpan table, SetupTables& tables) {
  return ForEachInTable(table, [&](uint32_t offset) {
    ByteReader reader(From(table, offset));
    const auto stored = reader.Read<StoredVariableRecord>();
    tables.variables.push_back({.guid = stored.guid,
                                .name = Ucs2FromBytes(BytesOf(stored.name)),
                                .attributes = stored.attributes,
                                .varStoreId = stored.varStoreId,
                                .flags = stored.flags,
                                .storageInfo = stored.storageInfo,
                                .size = stored.size});
    return !reader.Failed();
  });
}

bool ParseFormSets(ByteSpan table, ByteSpan checkTable, SetupTables& tables) {
  std::optional<ByteReader> records;
  ByteReader checks(checkTable);
  return ForEachInTable(table, [&](uint32_t offset) {
    const bool first = !records;
    if (first) records.emplace(From(table, offset));
    const auto stored = records->Read<StoredFormSet>();
    // A form set beyond the check table gets length 0, which no package has, and so is parsed at run time.
    const uint32_t length = first ? 0 : checks.Read<StoredFormSetCheck>().packageLength;
    tables.formSets.push_back({stored.guid, stored.formSetClass, stored.subclass, length});
    return !records->Failed();
  });
}

bool ParseSpecialControls(ByteSpan table, std::vector<SpecialControl>& controls) {
  return ForEachInTable(table, [&](uint32_t offset) {
    ByteReader reader(From(table, offset));
    const auto stored = reader.Read<StoredSpecialControl>();
    controls.push_back(
        {stored.guid, Ucs2FromBytes(BytesOf(stored.names)), stored.flags, static_cast<SpecialKind>(stored.kind)});
    return !reader.Failed();
  });
}

bool IndexesAreInRange(const SetupTables& tables) {
  const size_t pageCount = tables.pages.size();
  const auto pageFits = [&](const PageRecord& page) {
    return page.formSetIndex < tables.formSets.size() && page.pageIndex < pageCount && page.parentIndex < pageCount;
  };
  const auto questionFits = [&](const QuestionRecord& question) {
    return question.variableIndex < tables.variables.size() && question.pageIndex < pageCount &&
           (question.targetPageIndex < pageCount || question.targetPageIndex == NO_TARGET_PAGE);
  };
  return !tables.variables.empty() && std::ranges::all_of(tables.pages, pageFits) &&
         std::ranges::all_of(tables.controls, questionFits);
}

}  // namespace

std::optional<SetupData> ParseSetupDataHeader(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto header = reader.Read<StoredSetupHeader>();
  ByteReader titleReader(From(bytes, header.title));
  const auto title = titleReader.Read<StoredTitle>();
  if (reader.Failed() || titleReader.Failed()) return std::nullopt;
  if (header.formSetChecks > header.specialControls || header.specialControls > bytes.size()) return std::nullopt;

  SetupData data;
  data.rootFormSetGuid = header.rootFormSetGuid;
  data.titleId = title.titleId;
  data.secondTitleId = title.secondTitleId;
  const ByteSpan checks = bytes.subspan(header.formSetChecks, header.specialControls - header.formSetChecks);
  const auto parsePage = [&](uint32_t offset) {
    return ParsePage(From(bytes, offset), From(bytes, header.controlArea), data.tables);
  };
  const bool wellFormed = ForEachInTable(From(bytes, header.pageTable), parsePage) &&
                          ParseVariables(From(bytes, header.variableTable), data.tables) &&
                          ParseFormSets(From(bytes, header.formSetGuids), checks, data.tables) &&
                          ParseSpecialControls(From(bytes, header.specialControls), data.specialControls) &&
                          IndexesAreInRange(data.tables);
  if (!wellFormed) return std::nullopt;
  return data;
}

EFI_STATUS FindSetupDataSection(EFI_HANDLE imageHandle) {
  const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(imageHandle);
  auto* volume = image ? HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(image->DeviceHandle) : nullptr;
  if (!volume) return EFI_NOT_FOUND;
  const auto* fileNode = DevicePathNodeAs<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>(
      FindDevicePathNode(image->FilePath, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP));
  if (!fileNode) return EFI_NOT_FOUND;
  const EFI_GUID file = fileNode->FvFileName;

  for (size_t instance = 0;; ++instance) {
    void* buffer = nullptr;
    size_t size = 0;
    uint32_t authentication = 0;
    const EFI_STATUS status = volume->ReadSection(volume, &file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, &buffer,
                                                  &size, &authentication);
    if (IsError(status)) return status;
    const PoolBuffer section = PoolBuffer::Adopt(buffer, size);

    ByteReader reader(section);
    if (reader.Read<EFI_GUID>() != SetupDataSectionGuid) continue;
    std::optional<SetupData> data = ParseSetupDataHeader(reader.Rest());
    if (!data) return EFI_VOLUME_CORRUPTED;
    BuildTimeSetupData() = std::move(*data);
    return EFI_SUCCESS;
  }
}
