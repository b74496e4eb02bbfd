// The base of everything that the text screen shows or that takes its input.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "platform/uefi/base.h"
#include "post/dialogs/text_input_action.h"

// What an object tells its owner.
struct CancelRecord {};
struct PageSwitchRecord {
  uint32_t pageIndex;
};
struct MenuPageRecord {
  uint32_t pageIndex;
};
struct AnswerRecord {
  uint8_t button;
};
struct ListChoiceRecord {
  uint16_t index;
};
struct ValueRecord {
  uint32_t variableIndex;
  uint16_t offset;
  uint16_t width;
  const void* value;  // `width` bytes, valid during the call; for an edit, its text padded with zeroes.
};
struct PasswordValueRecord : ValueRecord {};

using CallbackRecord = std::variant<CancelRecord, PageSwitchRecord, MenuPageRecord, AnswerRecord, ListChoiceRecord,
                                    ValueRecord, PasswordValueRecord>;

class TextObject {
 public:
  // Must not destroy the object that calls it.
  using Callback = std::function<void(TextObject& source, const CallbackRecord& record)>;

  TextObject() = default;
  TextObject(const TextObject&) = delete;
  TextObject& operator=(const TextObject&) = delete;
  virtual ~TextObject() = default;

  virtual EFI_STATUS Draw() { return EFI_SUCCESS; }
  // EFI_SUCCESS when the object consumed the action; EFI_UNSUPPORTED lets the caller offer it elsewhere.
  virtual EFI_STATUS ProcessAction(ActionRecord&) { return EFI_UNSUPPORTED; }
  virtual EFI_STATUS SetCallback(Callback callback) {
    callback_ = std::move(callback);
    return EFI_SUCCESS;
  }

 protected:
  void Notify(const CallbackRecord& record) {
    if (callback_) callback_(*this, record);
  }

 private:
  Callback callback_;
};
