// The application's reading of the keyboard and the pointer.
#include <utility>

#include "engine/interfaces/hooks.h"
#include "gui/core/application.h"
#include "gui/core/paint_manager.h"
#include "platform/firmware.h"

namespace {

// More than any keyboard buffers, so that only a driver that never runs dry is cut short.
constexpr int MAX_DISCARDED_KEYS = 256;

std::optional<KeyCodeData> ReadKeyCode(KeyCodeInputProtocol* input) {
  KeyCodeData key = {};
  if (IsError(input->ReadKey(input, &key)) || key.IsModifierOnly()) return std::nullopt;
  return key;
}

}  // namespace

void CApplication::OpenKeyboard() {
  const EFI_HANDLE console = SystemTable()->ConsoleInHandle;
  if (!console) return;
  keyCodeInput_ = HandleProtocol<KeyCodeInputProtocol>(console);
  if (!keyCodeInput_) textInput_ = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(console);
}

std::optional<KeyCodeData> CApplication::ReadKey() {
  if (!keyCodeInput_ && !textInput_) OpenKeyboard();

  if (keyCodeInput_) {
    const auto key = ReadKeyCode(keyCodeInput_);
    for (int discarded = 0; key && discarded < MAX_DISCARDED_KEYS && ReadKeyCode(keyCodeInput_);) ++discarded;
    return key;
  }

  EFI_KEY_DATA data = {};
  if (!textInput_ || IsError(textInput_->ReadKeyStrokeEx(textInput_, &data))) return std::nullopt;
  KeyCodeData key = currentKey_;
  key.scanCode = data.Key.ScanCode;
  key.character = data.Key.UnicodeChar;
  key.shiftState = data.KeyState.KeyShiftState;
  key.toggleState = data.KeyState.KeyToggleState;
  return key;
}

void CApplication::PollKeyboard() {
  if (const auto key = ReadKey()) DispatchKey(*key);
}

void CApplication::DispatchKey(const KeyCodeData& key) {
  currentKey_ = key;
  const auto action = static_cast<ActionCode>(MapKeyToActionHook(key));
  for (CKeyListener* listener : keyListeners_) {
    if (listener) listener->OnKey(action);
  }
}

void CApplication::SetPointerAdapter(std::unique_ptr<PointerAdapter> adapter) {
  pointerAdapter_ = std::move(adapter);
  leftHeld_ = rightHeld_ = false;
}

void CApplication::PollPointer() {
  PointerState state;
  if (pointerAdapter_ && !IsError(pointerAdapter_->ReadPointerEvent(state))) DispatchPointer(state);
}

void CApplication::DispatchPointer(const PointerState& state) {
  if (state.wheelUp || state.wheelDown) {
    DispatchWheel(state.wheelUp ? SCAN_UP : SCAN_DOWN);
    return;
  }
  pointerX_ = static_cast<int>(state.x);
  pointerY_ = static_cast<int>(state.y);
  if (CElement* cursor = GetPaintManager().GetCursorElement()) cursor->SetPosition(pointerX_, pointerY_);
  DispatchButtons(state);
}

void CApplication::DispatchWheel(uint16_t scanCode) {
  KeyCodeData key = currentKey_;
  key.scanCode = scanCode;
  key.character = 0;
  // The modifiers of the last key typed have long been let go, and would keep this one from being an arrow.
  key.shiftState &= EFI_SHIFT_STATE_VALID;
  DispatchKey(key);
}

void CApplication::DispatchButtons(const PointerState& state) {
  // The flags change first: a click may open a dialog, whose modal loop must see the button as released.
  const bool leftWasHeld = std::exchange(leftHeld_, state.left);
  const bool rightWasHeld = std::exchange(rightHeld_, state.right && !state.left);

  if (state.left) {
    TellPointerListeners(leftWasHeld ? &CPointerListener::OnPointerMove : &CPointerListener::OnLeftDown);
    if (rightWasHeld) TellPointerListeners(&CPointerListener::OnRightUp);
  } else if (state.right) {
    TellPointerListeners(rightWasHeld ? &CPointerListener::OnPointerMove : &CPointerListener::OnRightDown);
    if (leftWasHeld) TellPointerListeners(&CPointerListener::OnLeftUp);
  } else {
    if (state.button3) TellPointerListeners(&CPointerListener::OnButton3);
    if (leftWasHeld) TellPointerListeners(&CPointerListener::OnLeftUp);
    if (rightWasHeld) TellPointerListeners(&CPointerListener::OnRightUp);
    if (!state.button3) TellPointerListeners(&CPointerListener::OnPointerMove);
  }
}

void CApplication::TellPointerListeners(void (CPointerListener::*handler)(int, int)) {
  for (CPointerListener* listener : pointerListeners_) {
    if (listener) (listener->*handler)(pointerX_, pointerY_);
  }
}
