// Calls into the config-access Callback of the driver that owns a question.
//
// To change a value: SaveControlValueBeforeCallback, write the new value into the cache, then CallControlCallback with
// EFI_BROWSER_ACTION_CHANGED. A driver that refuses the change leaves the old value in the cache.
#pragma once

#include <string_view>

#include "engine/setup_data/records.h"
#include "platform/uefi/hii_config.h"

// The platform's question that is left out of RETRIEVE and of loading defaults.
constexpr uint16_t EXEMPT_QUESTION_ID = 0x3812;

// What one callback of a question's driver needs beyond the question, and what came of it.
struct FormCallbackState {
  // Set by the pages when a callback's action request has discarded the form: its value is then not written back.
  bool applied = false;
  // The number of entries in the ordered list being changed; 0 stands for all of its containers.
  uint16_t orderedListCount = 0;
};
// Owned by the callbacks module: the pages mark the form applied from the driver's action request, which reaches
// them through the browser with no argument of ours.
[[gnu::const]] FormCallbackState& FormCallbacks();

// Keeps the question's cached value for its next callback. Null only forgets what was kept.
void SaveControlValueBeforeCallback(const QuestionRecord* question);
// Keeps a new password as it was typed, for the question's next callback; the cache may hold it encoded.
void SaveControlValueCopy(const QuestionRecord& question, std::u16string_view password);

// CHANGED sends CHANGING, with the kept value back in the cache, and then CHANGED. RETRIEVE, FORM_OPEN, FORM_CLOSE and
// the two default actions are sent as they are. The value that the driver leaves goes into the cache.
EFI_STATUS CallControlCallback(const QuestionRecord& question, EFI_BROWSER_ACTION action);
// Lets the driver refresh an ACTION question: sends CHANGING with the prompt's string id.
EFI_STATUS CallControlCallbackRetrieve(const QuestionRecord& question);
// Every question that has the callback flag, in page order.
void CallAllControlCallbacks(EFI_BROWSER_ACTION action);

// Tells the driver of a value that its own refresh event brought, without disturbing an edit that it interrupts.
void CallBackRefreshedControl(const QuestionRecord& question);

// One call, and the action request that it makes.
EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint8_t type,
                                      EFI_IFR_TYPE_VALUE& value, EFI_BROWSER_ACTION action);
// Tells the package list's driver that a question CHANGED to a 64-bit value.
EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint64_t value);
