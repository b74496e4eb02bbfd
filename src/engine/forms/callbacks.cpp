#include "engine/forms/callbacks.h"

#include <algorithm>

#include "engine/forms/dynamic_pages.h"
#include "engine/forms/question_options.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_protocols.h"
#include "engine/hii/hii_strings.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_pages.h"
#include "engine/security/password.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "platform/scope_exit.h"

namespace {

FormCallbackState formCallbacks;

// Where a question's value lies in the cache.
struct Field {
  uint32_t variableIndex = 0;
  uint16_t offset = 0;
  size_t width = 0;

  bool operator==(const Field&) const = default;
};

// A copy of a field's bytes. Any of them may be a password, so they are wiped when they go.
class FieldValue {
 public:
  FieldValue() = default;
  FieldValue(const Field& field, PoolBuffer bytes) : field_(field), bytes_(std::move(bytes)) {}
  FieldValue(FieldValue&&) = default;
  FieldValue& operator=(FieldValue other) {
    std::swap(field_, other.field_);
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ~FieldValue() { WipeMemory(bytes_.data(), bytes_.size()); }

  // The field's bytes are followed by zeroes: a text is terminated, and a driver may use a whole value area.
  static FieldValue Zeroed(const Field& field) {
    return {field, PoolBuffer::Zeroed(std::max(field.width + sizeof(char16_t), sizeof(EFI_IFR_TYPE_VALUE)))};
  }
  // Zeroes when the variable has no value.
  static FieldValue Cached(const Field& field) {
    FieldValue value = Zeroed(field);
    if (value && field.width != 0)
      ReadVariablePart(field.variableIndex, field.offset, field.width, value.bytes_.data());
    return value;
  }
  static FieldValue OfText(const Field& field, std::u16string_view text) {
    FieldValue value = Zeroed(field);
    if (value) std::copy_n(BytesIn(text).begin(), std::min(BytesIn(text).size(), field.width), value.bytes_.begin());
    return value;
  }

  explicit operator bool() const { return !bytes_.empty(); }
  bool IsOf(const Field& field) const { return *this && field_ == field; }
  ByteSpan Bytes() const { return {bytes_.data(), field_.width}; }
  std::u16string_view Text() const { return reinterpret_cast<const char16_t*>(bytes_.data()); }
  EFI_IFR_TYPE_VALUE& ValueArea() { return *reinterpret_cast<EFI_IFR_TYPE_VALUE*>(bytes_.data()); }

  // An unchanged value is not written, so that merely opening setup does not count as an edit.
  void Store() const {
    if (!IsOf(field_) || field_.width == 0) return;
    const FieldValue cached = Cached(field_);
    if (cached && std::ranges::equal(cached.Bytes(), Bytes())) return;
    WriteVariablePart(field_.variableIndex, field_.offset, field_.width, bytes_.data());
  }

 private:
  Field field_;
  PoolBuffer bytes_;
};

// What the pages keep between an edit and its callback. It counts only for the field that it was taken from.
struct PendingEdit {
  FieldValue oldValue;
  FieldValue typedPassword;
};
PendingEdit pendingEdit;

Field FieldOf(const QuestionRecord& question) {
  size_t width = GetQuestionStorageWidth(question);
  if (question.controlType == CONTROL_TYPE_ORDERED_LIST && formCallbacks.orderedListCount != 0) {
    width = std::min<size_t>(width, formCallbacks.orderedListCount * GetOrderedListElementSize(question).width);
  }
  return {question.variableIndex, GetQuestionVarOffset(question), width};
}

std::optional<uint8_t> ValueTypeOf(const IfrOp* op) {
  switch (op ? op->OpCode : 0) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: return IfrAs<EFI_IFR_NUMERIC>(op)->Flags & EFI_IFR_NUMERIC_SIZE;
    case EFI_IFR_CHECKBOX_OP: return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_DATE_OP: return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP: return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP: return EFI_IFR_TYPE_BUFFER;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return EFI_IFR_TYPE_STRING;
    case EFI_IFR_REF_OP: return EFI_IFR_TYPE_REF;
    case EFI_IFR_ACTION_OP: return EFI_IFR_TYPE_OTHER;
    default: return std::nullopt;
  }
}

bool IsSupportedAction(EFI_BROWSER_ACTION action) {
  return (action >= EFI_BROWSER_ACTION_CHANGED && action <= EFI_BROWSER_ACTION_FORM_CLOSE) ||
         action == EFI_BROWSER_ACTION_DEFAULT_STANDARD || action == EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
}

EFI_STATUS CallDriver(const QuestionRecord& question, uint8_t type, EFI_IFR_TYPE_VALUE& value,
                      EFI_BROWSER_ACTION action) {
  const ScopedCallbackContext context(question.hiiHandle, question.variableIndex);
  return InvokeConfigAccessCallback(question.hiiHandle, question.questionId, type, value, action);
}

// One requested action on one question: the value goes to the driver and comes back into the cache.
class CallbackSequence {
 public:
  CallbackSequence(const QuestionRecord& question, uint8_t type, PendingEdit edit)
      : question_(question), type_(type), field_(FieldOf(question)), edit_(std::move(edit)) {}
  ~CallbackSequence() {
    if (stringId_ != INVALID_STRING_ID) ResetStringInAllLanguages(question_.hiiHandle, stringId_);
  }

  EFI_STATUS Run(EFI_BROWSER_ACTION requested) {
    const EFI_STATUS prepared = PrepareValue();
    if (edit_.oldValue.IsOf(field_)) edit_.oldValue.Store();
    if (IsError(prepared)) return prepared;

    const bool isChange = requested == EFI_BROWSER_ACTION_CHANGED;
    const ScopedValue applied(formCallbacks.applied, false);
    const EFI_STATUS status = Call(isChange ? EFI_BROWSER_ACTION_CHANGING : requested);
    if (type_ == EFI_IFR_TYPE_REF) return status;
    // Many drivers act on CHANGED alone and answer every other action with EFI_UNSUPPORTED, which is no veto.
    if (IsError(status) && !(isChange && status == EFI_UNSUPPORTED)) return status;
    if (!formCallbacks.applied) StoreValue();
    if (!isChange) return status;
    Call(EFI_BROWSER_ACTION_CHANGED);
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS PrepareValue() {
    value_ = FieldValue::Cached(field_);
    if (!value_) return EFI_OUT_OF_RESOURCES;
    if (const auto* action = IfrAs<EFI_IFR_ACTION>(question_.opcode); action && type_ == EFI_IFR_TYPE_OTHER) {
      value_.ValueArea().string = action->QuestionConfig;
    }
    if (type_ != EFI_IFR_TYPE_STRING) return EFI_SUCCESS;
    stringId_ = AddStringAllLanguages(question_.hiiHandle, SentText());
    stringValue_.string = stringId_;
    return stringId_ == INVALID_STRING_ID ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
  }

  bool HasTypedPassword() const { return edit_.typedPassword.IsOf(field_); }
  std::u16string_view SentText() const { return HasTypedPassword() ? edit_.typedPassword.Text() : value_.Text(); }

  EFI_STATUS Call(EFI_BROWSER_ACTION action) {
    return CallDriver(question_, type_, type_ == EFI_IFR_TYPE_STRING ? stringValue_ : value_.ValueArea(), action);
  }

  void StoreValue() {
    if (type_ != EFI_IFR_TYPE_STRING) return value_.Store();
    std::optional<std::u16string> returned = FindHiiString(question_.hiiHandle, stringValue_.string);
    StoreText(returned ? *returned : SentText());
    if (returned) WipeMemory(returned->data(), BytesIn(*returned).size());
  }

  void StoreText(std::u16string_view text) {
    // What came from the cache and returns unchanged may be an encoded password: it must not be encoded again.
    if (!HasTypedPassword() && text == value_.Text()) return value_.Store();
    if (question_.controlType == CONTROL_TYPE_PASSWORD && IsEnginePasswordControl(question_)) {
      FieldValue(field_, EncodePasswordCopy(text, field_.width)).Store();
    } else {
      FieldValue::OfText(field_, text).Store();
    }
  }

  const QuestionRecord& question_;
  const uint8_t type_;
  const Field field_;
  const PendingEdit edit_;
  FieldValue value_;
  // A text travels as a temporary string of the driver's package.
  uint16_t stringId_ = INVALID_STRING_ID;
  EFI_IFR_TYPE_VALUE stringValue_ = {};
};

EFI_STATUS RunCallback(const QuestionRecord& question, EFI_BROWSER_ACTION action, PendingEdit edit) {
  if (!IsSupportedAction(action)) return EFI_UNSUPPORTED;
  if (question.hiiHandle == OWN_HII_PACKAGE) return EFI_SUCCESS;
  if (action == EFI_BROWSER_ACTION_FORM_OPEN) {
    EFI_IFR_TYPE_VALUE none = {};
    return CallDriver(question, EFI_IFR_TYPE_UNDEFINED, none, action);
  }
  const std::optional<uint8_t> type = ValueTypeOf(question.opcode);
  return type ? CallbackSequence(question, *type, std::move(edit)).Run(action) : EFI_UNSUPPORTED;
}

}  // namespace

FormCallbackState& FormCallbacks() { return formCallbacks; }

void SaveControlValueBeforeCallback(const QuestionRecord* question) {
  const bool callsBack = question && question->HasFlag(QUESTION_FLAG_CALLBACK);
  pendingEdit.oldValue = callsBack ? FieldValue::Cached(FieldOf(*question)) : FieldValue();
}

void SaveControlValueCopy(const QuestionRecord& question, std::u16string_view password) {
  const bool callsBack = question.HasFlag(QUESTION_FLAG_CALLBACK);
  pendingEdit.typedPassword = callsBack ? FieldValue::OfText(FieldOf(question), password) : FieldValue();
}

EFI_STATUS CallControlCallback(const QuestionRecord& question, EFI_BROWSER_ACTION action) {
  return RunCallback(question, action, std::exchange(pendingEdit, {}));
}

EFI_STATUS CallControlCallbackRetrieve(const QuestionRecord& question) {
  EFI_IFR_TYPE_VALUE value = {};
  value.string = GetQuestionPromptId(question.opcode);
  return CallDriver(question, EFI_IFR_TYPE_OTHER, value, EFI_BROWSER_ACTION_CHANGING);
}

void CallAllControlCallbacks(EFI_BROWSER_ACTION action) {
  const ScopedFlag loadingDefaults(Browsing().loadingDefaults);
  pendingEdit = {};
  ForEachLiveQuestion([action](const QuestionRecord& question) {
    const bool exempt = action == EFI_BROWSER_ACTION_RETRIEVE && question.questionId == EXEMPT_QUESTION_ID;
    if (question.HasFlag(QUESTION_FLAG_CALLBACK) && !exempt) RunCallback(question, action, {});
  });
}

void CallBackRefreshedControl(const QuestionRecord& question) { RunCallback(question, EFI_BROWSER_ACTION_CHANGED, {}); }

EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint8_t type,
                                      EFI_IFR_TYPE_VALUE& value, EFI_BROWSER_ACTION action) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  EFI_STATUS status = LocateConfigAccess(handle, access);
  if (IsError(status)) return status;
  if (!access->Callback) return EFI_UNSUPPORTED;

  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  {
    const ScopedFlag inCall(Browsing().inCallback);
    const ScopedFlag loadingDefaults(Browsing().loadingDefaults);
    status = access->Callback(access, action, questionId, type, &value, &request);
  }
  if (IsError(status)) return status;
  status = ResetDynamicPageState();
  if (request == EFI_BROWSER_ACTION_REQUEST_NONE || !Links.formPages) return status;
  return Links.formPages->HandleBrowserActionRequest(request);
}

EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint64_t value) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  if (const EFI_STATUS status = LocateConfigAccess(handle, access); IsError(status)) return status;
  if (access->Callback) {
    const ScopedFlag inCall(Browsing().inCallback);
    EFI_IFR_TYPE_VALUE typed = {};
    typed.u64 = value;
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    access->Callback(access, EFI_BROWSER_ACTION_CHANGED, questionId, EFI_IFR_TYPE_NUM_SIZE_64, &typed, &request);
  }
  return ResetDynamicPageState();
}
