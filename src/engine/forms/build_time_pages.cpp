#include "engine/forms/build_time_pages.h"

#include <algorithm>

#include "engine/forms/form_map.h"
#include "engine/forms/form_set_parser.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/root_page.h"
#include "engine/forms/varstores.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"

namespace {

const SetupTables& BuildTimeTables() { return BuildTimeSetupData().tables; }

// A form set in the database that build-time pages describe.
class DescribedFormSet {
 public:
  explicit DescribedFormSet(FormSetRecord& record)
      : record(record), forms_(record.FormSetOpcode()), opcodeStarts_(record.PackageLength()), varStores_(record) {
    for (const IfrOp* op = record.FormSetOpcode(); op; op = IfrNext(op)) opcodeStarts_[IfrBytes(op) - Package()] = true;
  }

  bool Holds(const PageRecord& page) const {
    return Describes(BuildTimeTables().formSets[page.formSetIndex], record) && forms_.Find(page.formId);
  }

  static bool Describes(const FormSetGuidRecord& description, const FormSetRecord& record) {
    return description.guid == EFI_GUID(IfrAs<EFI_IFR_FORM_SET>(record.FormSetOpcode())->Guid) &&
           record.classes == FormSetClass{description.formSetClass, description.subclass};
  }

  // A package can change and keep its length, so the offsets are checked as well.
  bool Fits(const PageRecord& page) const {
    const uint32_t builtLength = BuildTimeTables().formSets[page.formSetIndex].packageLength;
    if (page.formSetIndex != 0 && builtLength != record.PackageLength()) return false;
    return std::ranges::all_of(page.questions, [this](const QuestionRecord* question) {
      return IsOpcodeOffset(question->opcodeOffset) && IsOpcodeOffset(question->conditionOffset);
    });
  }

  void Bind(QuestionRecord& question) {
    question.hiiHandle = record.handle;
    question.ifr = record.package;
    question.opcode = OpcodeAt(question.opcodeOffset);
    question.condition = OpcodeAt(question.conditionOffset);
    if (question.opcode && question.opcode->OpCode == EFI_IFR_CHECKBOX_OP) {
      question.controlType = GetCheckboxControlType(question.opcode);
    }
    VariableRecord* variable = GetVariableRecord(question.variableIndex);
    if (variable && !variable->hiiHandle) variable->hiiHandle = record.handle;
    varStores_.KeepApartIfUnstored(question);
    if (question.HasFlag(QUESTION_FLAG_REFRESH_ID)) CreateRefreshEvent(question);
  }

  FormSetRecord& record;
  bool stale = false;

 private:
  const uint8_t* Package() const { return record.package->bytes.data(); }
  bool IsOpcodeOffset(uint32_t offset) const {
    return offset == 0 || (offset < opcodeStarts_.size() && opcodeStarts_[offset]);
  }
  const IfrOp* OpcodeAt(uint32_t offset) const {
    return offset == 0 ? nullptr : reinterpret_cast<const IfrOp*>(Package() + offset);
  }

  FormMap forms_;
  std::vector<bool> opcodeStarts_;
  VarStoreMap varStores_;
};

class PageAdopter {
 public:
  EFI_STATUS Run() {
    MatchPages();
    if (pages_.empty()) {
      CurrentTables().pages.emplace_back();
    } else {
      CopyPage(0);
    }
    const EFI_STATUS status = BeginRootPage(TopLevelFormSets());
    if (IsError(status)) return status;

    for (size_t i = 1; i < pages_.size(); ++i) {
      DescribedFormSet* formSet = formSetOfPage_[i];
      if (!formSet || !formSet->stale) {
        AddTabPageEntry(CopyPage(i));
      } else if (!formSet->record.parsed) {
        ParseFormsPackage(formSet->record);
      }
    }
    Renumber();
    return EFI_SUCCESS;
  }

 private:
  void MatchPages() {
    for (FormSetRecord& record : FormSetRecords()) {
      const auto describes = [&](const auto& description) { return DescribedFormSet::Describes(description, record); };
      if (std::ranges::any_of(BuildTimeTables().formSets, describes)) formSets_.emplace_back(record);
    }
    for (size_t i = 1; i < pages_.size(); ++i) {
      if (pages_[i].formSetIndex >= BuildTimeTables().formSets.size()) continue;
      const auto formSet = std::ranges::find_if(formSets_, [&](const auto& each) { return each.Holds(pages_[i]); });
      if (formSet == formSets_.end()) continue;
      formSetOfPage_[i] = &*formSet;
      formSet->record.buildTime = true;
      formSet->stale |= !formSet->Fits(pages_[i]);
    }
  }

  std::vector<TopLevelFormSet> TopLevelFormSets() const {
    std::vector<TopLevelFormSet> topLevel;
    for (size_t i = 1; i < pages_.size(); ++i) {
      if (pages_[i].parentIndex != 0 || !formSetOfPage_[i]) continue;
      topLevel.push_back({formSetOfPage_[i]->record.FormSetOpcode(), formSetOfPage_[i]->record.handle});
    }
    return topLevel;
  }

  PageRecord& CopyPage(size_t index) {
    SetupTables& tables = CurrentTables();
    DescribedFormSet* formSet = formSetOfPage_[index];
    newIndexes_[index] = tables.pages.size();
    PageRecord& page = tables.pages.emplace_back(pages_[index]);
    page.hiiHandle = formSet ? formSet->record.handle : nullptr;
    page.pageIndex = newIndexes_[index];
    page.questions.clear();
    for (const QuestionRecord* original : pages_[index].questions) {
      QuestionRecord& question = tables.AddQuestion(page, *original);
      question.pageIndex = page.pageIndex;
      if (!formSet) continue;
      formSet->Bind(question);
      // Page 0 lists what a top-level page leads to, so the text view does not show that page's own controls.
      if (page.parentIndex == 0) question.flags &= ~QUESTION_FLAG_VISIBLE;
    }
    if (formSet) formSet->record.parsed = true;
    return page;
  }

  // Pages move when a stale form set's pages are dropped.
  void Renumber() {
    const auto moved = [this](uint16_t index) { return index < newIndexes_.size() ? newIndexes_[index] : index; };
    for (size_t i = 0; i < pages_.size(); ++i) {
      if (newIndexes_[i] == NO_TARGET_PAGE) continue;
      PageRecord& page = *GetPageByIndex(newIndexes_[i]);
      page.parentIndex = moved(page.parentIndex) == NO_TARGET_PAGE ? 0 : moved(page.parentIndex);
      for (QuestionRecord* question : std::span(page.questions).first(pages_[i].questions.size())) {
        question->targetPageIndex = moved(question->targetPageIndex);
      }
    }
  }

  const std::deque<PageRecord>& pages_ = BuildTimeTables().pages;
  std::deque<DescribedFormSet> formSets_;
  std::vector<DescribedFormSet*> formSetOfPage_ = std::vector<DescribedFormSet*>(pages_.size());
  std::vector<uint16_t> newIndexes_ = std::vector<uint16_t>(pages_.size(), NO_TARGET_PAGE);
};

}  // namespace

EFI_STATUS AdoptBuildTimePages() { return PageAdopter().Run(); }
