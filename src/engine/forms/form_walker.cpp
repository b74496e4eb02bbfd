#include "engine/forms/form_walker.h"

#include "engine/forms/question_scope.h"
#include "engine/setup_data/condition_ifr.h"
#include "engine/setup_data/question_ifr.h"

namespace {

// An ACTION under a SUPPRESS_IF that compares with this value is called back at every refresh tick.
constexpr uint16_t LIVE_ACTION_KEY = 11;

// Nothing for an opcode that makes no record.
std::optional<ControlType> ControlTypeOf(const IfrOp* op) {
  switch (op->OpCode) {
    case EFI_IFR_SUBTITLE_OP: return CONTROL_TYPE_SUBTITLE;
    case EFI_IFR_TEXT_OP: return CONTROL_TYPE_TEXT;
    case EFI_IFR_ONE_OF_OP: return CONTROL_TYPE_POPUP;
    case EFI_IFR_CHECKBOX_OP: return GetCheckboxControlType(op);
    case EFI_IFR_NUMERIC_OP: return CONTROL_TYPE_NUMERIC;
    case EFI_IFR_PASSWORD_OP: return CONTROL_TYPE_PASSWORD;
    case EFI_IFR_ACTION_OP: return CONTROL_TYPE_ACTION;
    case EFI_IFR_RESET_BUTTON_OP: return CONTROL_TYPE_RESET_BUTTON;
    case EFI_IFR_REF_OP: return CONTROL_TYPE_SUBMENU;
    case EFI_IFR_NO_SUBMIT_IF_OP: return CONTROL_TYPE_NO_SUBMIT;
    case EFI_IFR_INCONSISTENT_IF_OP: return CONTROL_TYPE_INCONSISTENT;
    case EFI_IFR_RULE_OP: return CONTROL_TYPE_RULE;
    case EFI_IFR_DATE_OP: return CONTROL_TYPE_DATE;
    case EFI_IFR_TIME_OP: return CONTROL_TYPE_TIME;
    case EFI_IFR_STRING_OP: return CONTROL_TYPE_STRING;
    case EFI_IFR_ORDERED_LIST_OP: return CONTROL_TYPE_ORDERED_LIST;
    case EFI_IFR_LOCKED_OP:
    case EFI_IFR_MODAL_TAG_OP: return CONTROL_TYPE_NONE;
    default: return std::nullopt;
  }
}

bool IsCheck(ControlType type) { return type == CONTROL_TYPE_INCONSISTENT || type == CONTROL_TYPE_NO_SUBMIT; }

// The ids that stand in the opcode itself.
void ReadIds(QuestionRecord& record) {
  const IfrOp* op = record.opcode;
  record.helpId = GetQuestionHelpId(op);
  if (record.controlType == CONTROL_TYPE_RULE) {
    record.questionId = IfrAs<EFI_IFR_RULE>(op)->RuleId;
  } else if (record.controlType != CONTROL_TYPE_NONE) {
    record.promptId = IfrAs<EFI_IFR_STATEMENT>(op)->Prompt;
  }
  if (IsIfrQuestion(op->OpCode)) record.questionId = IfrAs<EFI_IFR_QUESTION>(op)->QuestionId;
  if (op->OpCode == EFI_IFR_RESET_BUTTON_OP) record.questionId = IfrAs<EFI_IFR_RESET_BUTTON>(op)->DefaultId;
}

class FormWalker {
 public:
  FormWalker(const IfrOp* formSetCondition, const FormSetRecord& formSet, VarStoreMap& varStores, ParsedForm& parsed)
      : formSetCondition_(formSetCondition), formSet_(formSet), varStores_(varStores), parsed_(parsed) {}

  void Walk(const IfrOp* form) {
    const IfrOp* end = IfrScopeEnd(form);
    for (const IfrOp* op = IfrNext(form); op && op < end; op = IfrNext(op)) {
      TrackConditions(op);
      if (VarStoreMap::IsVarStore(op)) varStores_.AddVarStore(op);
      if (const std::optional<ControlType> type = ControlTypeOf(op)) op = AddStatement(op, *type);
    }
  }

 private:
  void TrackConditions(const IfrOp* op) {
    if (op == chainEnd_) chainStart_ = nullptr;
    if (op->OpCode == EFI_IFR_SUPPRESS_IF_OP) lastSuppressIf_ = op;
    if (chainStart_ || !IsIfrCondition(op->OpCode) || !op->Scope) return;
    chainStart_ = op;
    chainEnd_ = IfrScopeEnd(op);
  }

  const IfrOp* OpenCondition() const { return formSetCondition_ ? formSetCondition_ : chainStart_; }

  QuestionRecord& AddRecord(const IfrOp* op, ControlType type, const IfrOp* condition) {
    if (op->OpCode == EFI_IFR_MODAL_TAG_OP) parsed_.page.flags |= PAGE_FLAG_MODAL;
    return parsed_.questions.emplace_back(QuestionRecord{
        .hiiHandle = formSet_.handle,
        .controlType = type,
        .flags = QUESTION_FLAG_VISIBLE | (locked_ || op->OpCode == EFI_IFR_LOCKED_OP ? QUESTION_FLAG_READ_ONLY : 0),
        .skippedOpcodes = skippedOpcodes_,
        .opcode = IsCheck(type) ? nullptr : op,
        .condition = condition,
        .ifr = formSet_.package,
    });
  }

  // Returns the last opcode that belongs to the statement.
  const IfrOp* AddStatement(const IfrOp* op, ControlType type) {
    locked_ |= op->OpCode == EFI_IFR_LOCKED_OP;
    QuestionRecord& record = AddRecord(op, type, type == CONTROL_TYPE_RULE ? IfrNext(op) : OpenCondition());
    if (IsCheck(type)) return op;
    ReadIds(record);
    // What a subtitle's scope holds are statements of their own.
    if (type == CONTROL_TYPE_SUBTITLE) return op;

    if (IsIfrQuestion(op->OpCode)) varStores_.BindQuestion(record);
    if (type == CONTROL_TYPE_ACTION && IsUnderLiveActionKey()) record.flags |= 1 << QUESTION_REFRESH_SHIFT;
    ParseQuestionScope(record, parsed_.page.HasFlag(PAGE_FLAG_STANDARD_MAP));
    return AddChecksInScope(op);
  }

  bool IsUnderLiveActionKey() const {
    return OpenCondition() && OpenCondition()->OpCode == EFI_IFR_SUPPRESS_IF_OP && lastSuppressIf_ &&
           GetSuppressIfValue(lastSuppressIf_, IfrNext(lastSuppressIf_)) == LIVE_ACTION_KEY;
  }

  // A question's checks follow its record, each with itself as its condition. Returns the scope's END.
  const IfrOp* AddChecksInScope(const IfrOp* statement) {
    if (!statement->Scope) return statement;
    const IfrOp* last = statement;
    for (const IfrOp* op : IfrScope(statement)) {
      ++skippedOpcodes_;
      if (op->OpCode == EFI_IFR_INCONSISTENT_IF_OP || op->OpCode == EFI_IFR_NO_SUBMIT_IF_OP) {
        AddRecord(op, *ControlTypeOf(op), op);
      }
      last = op;
    }
    ++skippedOpcodes_;
    return IfrNext(last);
  }

  const IfrOp* const formSetCondition_;
  const FormSetRecord& formSet_;
  VarStoreMap& varStores_;
  ParsedForm& parsed_;

  const IfrOp* chainStart_ = nullptr;  // the outermost open condition inside the form
  const IfrOp* chainEnd_ = nullptr;
  const IfrOp* lastSuppressIf_ = formSetCondition_;
  bool locked_ = false;
  uint16_t skippedOpcodes_ = 0;
};

}  // namespace

void ParseFormOpcodes(const IfrOp* form, const IfrOp* formSetCondition, const FormSetRecord& formSet,
                      VarStoreMap& varStores, ParsedForm& parsed) {
  FormWalker(formSetCondition, formSet, varStores, parsed).Walk(form);
}
