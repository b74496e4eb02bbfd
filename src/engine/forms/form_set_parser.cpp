#include "engine/forms/form_set_parser.h"

#include <algorithm>

#include "engine/expressions/question_lookup.h"
#include "engine/forms/form_map.h"
#include "engine/forms/form_walker.h"
#include "engine/forms/parse_limit.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/root_page.h"
#include "engine/forms/send_form_request.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/setup_data/setup_data.h"
#include "platform/byte_reader.h"

namespace {

constexpr size_t CONTROL_LIMIT = 65534;

bool IsShownClass(const IfrOp* formSet) {
  const auto firstClass = ReadAt<EFI_GUID>(IfrTail<EFI_IFR_FORM_SET>(formSet), 0);
  return firstClass == EFI_HII_PLATFORM_SETUP_FORMSET_GUID || firstClass == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

bool IsBuildTimeFormSet(const EFI_GUID& guid) {
  const SetupTables& tables = BuildTimeSetupData().tables;
  return std::ranges::any_of(tables.pages, [&](const PageRecord& page) {
    return page.formSetIndex < tables.formSets.size() && tables.formSets[page.formSetIndex].guid == guid;
  });
}

uint16_t FindOrAddFormSetGuid(const EFI_GUID& guid, FormSetClass classes) {
  auto& formSets = CurrentTables().formSets;
  const size_t index =
      std::ranges::find_if(
          formSets,
          [&](const FormSetGuidRecord& record) {
            return record.guid == guid && FormSetClass{record.formSetClass, record.subclass} == classes;
          }) -
      formSets.begin();
  if (index == formSets.size()) formSets.push_back({guid, classes.formSetClass, classes.subclass});
  return index;
}

// A FORM_MAP takes the title of its standard method, else that of its first. False when it has none.
bool ReadFormTitle(const IfrOp* form, PageRecord& page) {
  if (form->OpCode == EFI_IFR_FORM_OP) {
    page.titleId = IfrAs<EFI_IFR_FORM>(form)->FormTitle;
    return true;
  }
  ByteReader methods(IfrTail<EFI_IFR_FORM_MAP>(form));
  auto method = methods.Read<EFI_IFR_FORM_MAP_METHOD>();
  if (methods.Failed()) return false;
  page.titleId = method.MethodTitle;
  for (; !methods.Failed(); method = methods.Read<EFI_IFR_FORM_MAP_METHOD>()) {
    if (EFI_GUID(method.MethodIdentifier) != EFI_HII_STANDARD_FORM_GUID) continue;
    page.titleId = method.MethodTitle;
    page.flags |= PAGE_FLAG_STANDARD_MAP;
    break;
  }
  return true;
}

class FormSetParser {
 public:
  FormSetParser(FormSetRecord& record, const IfrOp* formSet)
      : record_(record),
        formSet_(formSet),
        guid_(IfrAs<EFI_IFR_FORM_SET>(formSet)->Guid),
        formMap_(formSet),
        varStores_(record) {}

  EFI_STATUS Parse(std::span<const uint16_t> freePages) {
    EnsureSetupVariable(guid_);
    const EFI_STATUS status = ReadForms();
    if (forms_.empty()) return status;
    if (GetPageCount() + forms_.size() >= NO_TARGET_PAGE) return EFI_OUT_OF_RESOURCES;

    const bool isPageSet = IsBuildTimeFormSet(guid_) || PresentAsForeignFormSet(forms_.front().page);
    NumberPages(freePages);
    for (size_t i = 0; i < forms_.size(); ++i) StorePage(i);
    AddFormSetEntry(record_.handle, PageIndexOf(FormMap::ROOT));
    return isPageSet || IsError(status) ? status : EFI_ABORTED;
  }

 private:
  EFI_STATUS ReadForms() {
    const IfrOp* end = IfrScopeEnd(formSet_);
    const IfrOp* condition = nullptr;  // the outermost open one
    const IfrOp* conditionEnd = nullptr;
    FormSetClass classes;
    for (const IfrOp* op = IfrNext(formSet_); op && op < end; op = FormMap::IsForm(op) ? IfrSkip(op) : IfrNext(op)) {
      if (op == conditionEnd) condition = nullptr;
      if (!condition && op->Scope && IsIfrCondition(op->OpCode)) {
        condition = op;
        conditionEnd = IfrScopeEnd(op);
      }
      ApplyClassOpcode(op, classes);
      if (VarStoreMap::IsVarStore(op)) varStores_.AddVarStore(op);
      if (!FormMap::IsForm(op)) continue;

      ParsedForm form = {{.hiiHandle = record_.handle, .formId = FormMap::FormIdOf(op)}};
      if (!ReadFormTitle(op, form.page)) return EFI_INVALID_PARAMETER;
      form.page.formSetIndex = FindOrAddFormSetGuid(guid_, classes);
      ParseFormOpcodes(op, condition, record_, varStores_, form);
      if (form.questions.size() >= CONTROL_LIMIT) ReportParseLimit(u"Reached OVM Maximum supported Controls");
      forms_.push_back(std::move(form));
    }
    return EFI_SUCCESS;
  }

  // Another driver's top-level page gets no tab: it is listed under the dynamic page parent. Only SendForm puts one on
  // the tab bar. False for the driver health form set, which is reached through its own menu.
  bool PresentAsForeignFormSet(PageRecord& page) const {
    const bool isHealth = guid_ == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
    const bool isOrdinary = !isHealth && guid_ != EFI_HII_USER_CREDENTIAL_FORMSET_GUID;
    page.titleId = IfrAs<EFI_IFR_FORM_SET>(formSet_)->FormSetTitle;
    const SendFormRequest& request = CurrentSendForm();
    if (!request.handles.empty()) {
      const bool requested = request.formSetGuid ? *request.formSetGuid == guid_ : isOrdinary;
      if (!requested) page.flags |= PAGE_FLAG_HIDDEN;
      return true;
    }
    page.flags |= PAGE_FLAG_HIDDEN;
    if (isOrdinary) {
      page.flags |= PAGE_FLAG_DYNAMIC;
      page.parentIndex = Links.dynamicPageParent;
    }
    return !isHealth;
  }

  // The front end's rows outlive a replacement only where the number of questions stays the same.
  void NumberPages(std::span<const uint16_t> freePages) {
    std::vector<uint16_t> unused(freePages.begin(), freePages.end());
    uint16_t nextIndex = GetPageCount();
    for (ParsedForm& form : forms_) {
      const auto slot = std::ranges::find_if(unused, [&](uint16_t index) {
        const PageRecord& old = *GetPageByIndex(index);
        return !old.IsLive() && old.formId == form.page.formId && old.questions.size() == form.questions.size();
      });
      form.page.pageIndex = slot == unused.end() ? nextIndex++ : *slot;
      if (slot != unused.end()) unused.erase(slot);
    }
  }

  // Page 0 for a form that does not exist.
  uint16_t PageIndexOf(std::optional<size_t> form) const {
    return form && *form < forms_.size() ? forms_[*form].page.pageIndex : 0;
  }

  void StorePage(size_t number) {
    SetupTables& tables = CurrentTables();
    ParsedForm& form = forms_[number];
    if (number != FormMap::ROOT) form.page.parentIndex = PageIndexOf(formMap_.ParentOf(number));
    if (form.page.pageIndex == tables.pages.size()) tables.pages.emplace_back();
    PageRecord& page = tables.pages[form.page.pageIndex];
    form.page.questions = std::move(page.questions);
    page = std::move(form.page);

    for (size_t i = 0; i < form.questions.size(); ++i) {
      QuestionRecord& question = form.questions[i];
      question.pageIndex = page.pageIndex;
      if (const auto* ref = IfrAs<EFI_IFR_REF>(question.opcode); ref && question.controlType == CONTROL_TYPE_SUBMENU) {
        question.targetPageIndex = PageIndexOf(formMap_.Find(ref->FormId));
      }
      if (i < page.questions.size()) {
        *page.questions[i] = std::move(question);
      } else {
        tables.AddQuestion(page, std::move(question));
      }
      if (page.questions[i]->HasFlag(QUESTION_FLAG_REFRESH_ID)) CreateRefreshEvent(*page.questions[i]);
    }
  }

  FormSetRecord& record_;
  const IfrOp* const formSet_;
  const EFI_GUID guid_;
  const FormMap formMap_;
  VarStoreMap varStores_;
  std::vector<ParsedForm> forms_;
};

}  // namespace

EFI_STATUS ParseFormsPackage(FormSetRecord& record, std::span<const uint16_t> freePages) {
  record.parsed = true;
  EFI_STATUS status = EFI_SUCCESS;
  for (const IfrOp* op = record.FormSetOpcode(); op && !IsError(status); op = IfrSkip(op)) {
    if (op->OpCode != EFI_IFR_FORM_SET_OP) continue;
    status = IsShownClass(op) ? FormSetParser(record, op).Parse(freePages) : EFI_ABORTED;
  }
  InvalidateQuestionIndex();
  return status;
}
