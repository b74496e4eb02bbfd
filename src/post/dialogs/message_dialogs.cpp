// The dialogs made of a TextMessageBox: those that wait for an answer, the timed box and the progress box.
#include <algorithm>
#include <atomic>
#include <optional>
#include <span>

#include "engine/hii/hii_strings.h"
#include "engine/support/events.h"
#include "platform/firmware.h"
#include "post/dialogs/post_dialogs.h"
#include "post/dialogs/text_message_box.h"
#include "post/layer_functions.h"

namespace {

constexpr uint8_t NO_ANSWER = 255;
constexpr size_t MAX_CUSTOM_BUTTONS = 4;
constexpr uint32_t CATEGORY_CLEARS_SCREEN = 0x1000;

// The timer's notification takes both while the main flow may be about to.
std::atomic<TextMessageBox*> TimedBox;
std::atomic<EFI_EVENT> TimedBoxTimer;

std::u16string_view TextOrEmpty(const char16_t* text) { return text ? text : u""; }

PostKey ToPostKey(const KeyCodeData& key) { return {key.scanCode, key.character, key.shiftState}; }

// Runs the box until it is answered, or until `closes` accepts a key that the box left pending.
std::optional<uint8_t> RunTextMessageBox(TextMessageBox& box, TextInputAction& input,
                                         const std::function<bool(const KeyCodeData&)>& closes = nullptr) {
  std::optional<uint8_t> answer;
  box.SetCallback([&](TextObject&, const CallbackRecord& record) { answer = std::get<AnswerRecord>(record).button; });
  while (!answer) {
    box.Draw();
    ActionRecord* action = input.NextAction();
    if (!action) continue;
    box.ProcessAction(*action);
    if (action->IsKey() && closes && closes(action->key)) break;
  }
  box.SetCallback(nullptr);
  return answer;
}

uint8_t AskWithMessageBox(TextInputAction& input, std::u16string_view title, std::u16string_view message,
                          uint8_t type) {
  TextMessageBox box;
  box.Initialize(title, message);
  box.SetType(type);
  return *RunTextMessageBox(box, input);
}

void CloseTimedBox() {
  EFI_EVENT timer = TimedBoxTimer.exchange(nullptr);
  CloseTimerEvent(&timer);
  delete TimedBox.exchange(nullptr);
}

void EFIAPI OnTimedBoxExpired(EFI_EVENT, void*) { CloseTimedBox(); }

TextMessageBox* OpenProgressBox(const char16_t* title, const char16_t* message, const char16_t* help) {
  auto* box = new TextMessageBox;
  box->SetHelp(TextOrEmpty(help));
  box->Initialize(TextOrEmpty(title), TextOrEmpty(message));
  box->SetType(MESSAGE_BOX_PROGRESS);
  box->Draw();
  return box;
}

void UpdateProgressBox(TextMessageBox& box, const char16_t* message, uint64_t percent, PostKey* key) {
  box.SetProgress(percent);
  if (message) box.SetMessage(message);
  box.Draw();

  TextInputAction input;
  const ActionRecord* action = input.NextAction();
  if (action && action->IsKey() && key) *key = ToPostKey(action->key);
}

// The caller is another driver: every pointer it passes with a count is checked against that count.
EFI_STATUS CheckMessageBoxArguments(const char16_t* title, const char16_t* message, uint8_t type,
                                    const uint16_t* buttonIds, uint16_t buttonCount, const PostKey* hotKeys,
                                    uint16_t hotKeyCount) {
  if (!SystemTable()->ConIn) return EFI_NOT_READY;
  const bool custom = (type & 0x0F) == MESSAGE_BOX_CUSTOM;
  if (!title || !message || (!buttonIds && (custom || buttonCount != 0)) || (!hotKeys && hotKeyCount != 0)) {
    return EFI_INVALID_PARAMETER;
  }
  return custom && buttonCount > MAX_CUSTOM_BUTTONS ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

bool IsHotKey(const KeyCodeData& pressed, std::span<const PostKey> hotKeys) {
  return std::ranges::any_of(hotKeys, [&](const PostKey& hotKey) {
    return MatchKey(pressed, hotKey.scanCode, hotKey.character, hotKey.shiftState);
  });
}

}  // namespace

uint8_t ShowTextMessageBox(const MessageRecord& record, uint8_t type) {
  TextInputAction input;
  if (IsError(input.Status())) return NO_ANSWER;
  return AskWithMessageBox(input, GetHiiString(record.hiiHandle, record.titleId),
                           GetHiiString(record.hiiHandle, record.messageId), type);
}

EFI_STATUS ShowSimpleTextMessageBox(const char16_t* title, const char16_t* message, uint8_t type, uint8_t* answer) {
  TextInputAction input;
  if (IsError(input.Status())) return input.Status();
  const uint8_t chosen = AskWithMessageBox(input, TextOrEmpty(title), TextOrEmpty(message), type);
  if (answer) *answer = chosen;
  return EFI_SUCCESS;
}

EFI_STATUS ShowTextMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* help, uint32_t category,
                                uint8_t type, const uint16_t* buttonIds, uint16_t buttonCount, const PostKey* hotKeys,
                                uint16_t hotKeyCount, uint8_t* answer, PostKey* key) {
  const EFI_STATUS checked =
      CheckMessageBoxArguments(title, message, type, buttonIds, buttonCount, hotKeys, hotKeyCount);
  if (IsError(checked)) return checked;
  const bool custom = (type & 0x0F) == MESSAGE_BOX_CUSTOM;

  TextInputAction input;
  if (IsError(input.Status())) return input.Status();

  std::vector<std::u16string> buttons;
  for (size_t i = 0; custom && i < buttonCount; ++i) buttons.push_back(GetHiiString(buttonIds[i]));
  TextMessageBox box(category & ~CATEGORY_CLEARS_SCREEN);
  box.SetHelp(TextOrEmpty(help));
  box.Initialize(title, message);
  box.SetType(type, std::move(buttons));
  if (category & CATEGORY_CLEARS_SCREEN) ClearTextScreen();

  const auto chosen = RunTextMessageBox(box, input, [&](const KeyCodeData& pressed) {
    if (hotKeyCount == 0) return !box.HasButtonRow();
    const bool isHotKey = IsHotKey(pressed, std::span(hotKeys, hotKeyCount));
    if (isHotKey && key) *key = ToPostKey(pressed);
    return isHotKey;
  });
  if (chosen && answer) *answer = *chosen;
  return EFI_SUCCESS;
}

EFI_STATUS ShowTimedTextMessageBox(const char16_t* title, const char16_t* message, uint64_t seconds, EFI_EVENT* event) {
  CloseTimedBox();
  if (event) *event = nullptr;

  auto* box = new TextMessageBox;
  box->Initialize(TextOrEmpty(title), TextOrEmpty(message));
  box->Draw();
  TimedBox = box;
  if (seconds == 0) return EFI_SUCCESS;

  EFI_EVENT timer = nullptr;
  const uint64_t delay = std::min<uint64_t>(seconds, UINT32_MAX) * TIMER_UNITS_PER_SECOND;
  const EFI_STATUS status = CreateTimerEvent(&timer, OnTimedBoxExpired, nullptr, TimerRelative, delay, TPL_CALLBACK);
  TimedBoxTimer = timer;
  if (event) *event = timer;
  return status;
}

EFI_STATUS ShowTextProgressBox(uint8_t action, const char16_t* title, const char16_t* message, const char16_t* help,
                               uint64_t percent, void** handle, PostKey* key) {
  switch (action) {
    case PROGRESS_BOX_OPEN:
      if (!handle) return EFI_INVALID_PARAMETER;
      *handle = OpenProgressBox(title, message, help);
      break;
    case PROGRESS_BOX_UPDATE:
      if (!handle || !*handle) return EFI_UNSUPPORTED;
      UpdateProgressBox(*static_cast<TextMessageBox*>(*handle), message, percent, key);
      break;
    case PROGRESS_BOX_CLOSE:
      if (handle) delete static_cast<TextMessageBox*>(std::exchange(*handle, nullptr));
      break;
  }
  return EFI_SUCCESS;
}
