#include "engine/setup_data/setup_data.h"

#include <memory>

namespace {

// Made on first use: a deque allocates even when it is empty.
std::unique_ptr<SetupData> buildTimeData;
std::unique_ptr<SetupTables> workingCopy;

template <typename T>
T* ElementOrNull(std::deque<T>& table, size_t index) {
  return index < table.size() ? &table[index] : nullptr;
}

}  // namespace

QuestionRecord& SetupTables::AddQuestion(PageRecord& page, QuestionRecord question) {
  QuestionRecord& stored = controls.emplace_back(std::move(question));
  page.questions.push_back(&stored);
  return stored;
}

SetupData& BuildTimeSetupData() {
  if (!buildTimeData) buildTimeData = std::make_unique<SetupData>();
  return *buildTimeData;
}

SetupTables& CurrentTables() { return workingCopy ? *workingCopy : BuildTimeSetupData().tables; }

SetupTables& BeginWorkingCopy() {
  workingCopy = std::make_unique<SetupTables>();
  return *workingCopy;
}

void DropWorkingCopy() { workingCopy.reset(); }

bool HasWorkingCopy() { return workingCopy != nullptr; }

size_t GetPageCount() { return CurrentTables().pages.size(); }

PageRecord* GetPageByIndex(size_t pageIndex) { return ElementOrNull(CurrentTables().pages, pageIndex); }

size_t GetPageQuestionCount(size_t pageIndex) {
  const PageRecord* page = GetPageByIndex(pageIndex);
  return page ? page->questions.size() : 0;
}

QuestionRecord* GetPageQuestion(size_t pageIndex, size_t controlNumber) {
  const PageRecord* page = GetPageByIndex(pageIndex);
  return page && page->IsLive() && controlNumber < page->questions.size() ? page->questions[controlNumber] : nullptr;
}

std::optional<size_t> FindPageControlByQuestionId(size_t pageIndex, uint16_t questionId) {
  const PageRecord* page = GetPageByIndex(pageIndex);
  if (!page || !page->IsLive()) return std::nullopt;
  for (size_t control = 0; control < page->questions.size(); ++control) {
    const auto* question = IfrAs<EFI_IFR_QUESTION>(page->questions[control]->opcode);
    if (question && question->QuestionId == questionId && IsIfrQuestion(question->Header.OpCode)) return control;
  }
  return std::nullopt;
}

const FormSetGuidRecord* GetPageFormSet(const PageRecord& page) {
  return ElementOrNull(CurrentTables().formSets, page.formSetIndex);
}

size_t GetVariableCount() { return CurrentTables().variables.size(); }

VariableRecord* GetVariableRecord(size_t variableIndex) {
  return ElementOrNull(CurrentTables().variables, variableIndex);
}

std::optional<uint32_t> FindVariableIndex(std::u16string_view name, const EFI_GUID& guid) {
  for (uint32_t index = 0; const VariableRecord* variable = GetVariableRecord(index); ++index) {
    if (variable->guid == guid && variable->name == name) return index;
  }
  return std::nullopt;
}
