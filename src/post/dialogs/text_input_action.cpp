#include "post/dialogs/text_input_action.h"

#include "engine/interfaces/hooks.h"
#include "engine/support/events.h"
#include "post/keys/key_reader.h"

namespace {

// In the timer's units of 100 ns.
constexpr uint64_t TICK_PERIOD = 1'000'000;
constexpr uint64_t KEY_TIMEOUT = 500'000;

}  // namespace

uint32_t ActionRecord::Code() const {
  if (kind == ActionKind::Key) return MapKeyToActionHook(key);
  return kind == ActionKind::Pointer ? MapMouseToActionHook(pointer) : ACTION_NONE;
}

TextInputAction::TextInputAction()
    : status_(CreateTimerEvent(&timer_, OnTick, this, TimerPeriodic, TICK_PERIOD, TPL_CALLBACK)) {}

TextInputAction::~TextInputAction() { CloseTimerEvent(&timer_); }

void EFIAPI TextInputAction::OnTick(EFI_EVENT, void* context) { ++static_cast<TextInputAction*>(context)->ticks_; }

EFI_STATUS TextInputAction::GetAction() {
  if (action_.kind != ActionKind::None) return EFI_SUCCESS;
  if (const uint32_t ticks = ticks_.exchange(0)) {
    action_.kind = ActionKind::Timer;
    action_.ticks = ticks;
    return EFI_SUCCESS;
  }
  if (IsError(ReadKeyWithTimeout(action_.key, KEY_TIMEOUT))) return EFI_UNSUPPORTED;
  action_.kind = ActionKind::Key;
  return EFI_SUCCESS;
}

ActionRecord* TextInputAction::NextAction() {
  ClearAction();
  return IsError(GetAction()) ? nullptr : &action_;
}
