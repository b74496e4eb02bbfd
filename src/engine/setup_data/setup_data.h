// The tables of pages, questions and variables: those built with the firmware, and the working copy that the form
// parser puts in their place while setup runs.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/setup_data/records.h"

// Records are only ever appended, so a pointer to one holds for as long as its tables live.
struct SetupTables {
  SetupTables() = default;
  SetupTables(SetupTables&&) = default;
  SetupTables& operator=(SetupTables&&) = default;

  std::deque<PageRecord> pages;
  std::deque<QuestionRecord> controls;
  std::deque<VariableRecord> variables;
  std::deque<FormSetGuidRecord> formSets;

  // Stores the record and lists it last on `page`.
  QuestionRecord& AddQuestion(PageRecord& page, QuestionRecord question);
};

struct SetupData {
  EFI_GUID rootFormSetGuid = {};  // of the form set that the parser makes up for page 0
  uint16_t titleId = 0;           // the screen's two title lines, in the driver's own package
  uint16_t secondTitleId = 0;
  uint16_t startPageIndex = 0;  // the page that a boot flow asked for
  std::vector<SpecialControl> specialControls;
  SetupTables tables;
};

// The tag that opens the setup-data section.
constexpr EFI_GUID SetupDataSectionGuid = Guid("FE612B72-203C-47B1-8560-A66D946EB371");

// Reads the setup data from the driver's own firmware-volume file into BuildTimeSetupData(). Fails with the
// volume's error when there is no such section, and with EFI_VOLUME_CORRUPTED when it is malformed.
EFI_STATUS FindSetupDataSection(EFI_HANDLE imageHandle);
// `bytes` is the section without its tag. Nothing when an offset, count or index is out of bounds.
std::optional<SetupData> ParseSetupDataHeader(ByteSpan bytes);

// Empty until the section has been read.
SetupData& BuildTimeSetupData();

// The working copy while there is one, else the build-time tables.
SetupTables& CurrentTables();
// Makes a new, empty working copy current.
SetupTables& BeginWorkingCopy();
void DropWorkingCopy();
bool HasWorkingCopy();

// Lookups in the current tables. They give null for an index beyond its table.
size_t GetPageCount();
PageRecord* GetPageByIndex(size_t pageIndex);
size_t GetPageQuestionCount(size_t pageIndex);
// Also null on a page that is not live.
QuestionRecord* GetPageQuestion(size_t pageIndex, size_t controlNumber);
std::optional<size_t> FindPageControlByQuestionId(size_t pageIndex, uint16_t questionId);
const FormSetGuidRecord* GetPageFormSet(const PageRecord& page);
size_t GetVariableCount();
VariableRecord* GetVariableRecord(size_t variableIndex);
std::optional<uint32_t> FindVariableIndex(std::u16string_view name, const EFI_GUID& guid);

// Calls `visit(QuestionRecord&)` for every record of every live page. It goes by index because a driver's callback,
// run from `visit`, may add or remove forms.
template <typename Visitor>
void ForEachLiveQuestion(Visitor visit) {
  for (size_t page = 0; page < GetPageCount(); ++page) {
    for (size_t control = 0; QuestionRecord* question = GetPageQuestion(page, control); ++control) visit(*question);
  }
}
