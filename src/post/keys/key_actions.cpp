#include "post/keys/key_actions.h"

#include "engine/support/strings.h"
#include "platform/uefi/key_code_input.h"
#include "platform/uefi/simple_text_input.h"

namespace {

struct KeyActionEntry {
  ActionCode action;
  char16_t character;
  uint16_t scanCode;
  uint32_t shiftState;
};

constexpr uint32_t SHIFT_PAIR = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;
constexpr uint32_t MODIFIER_PAIRS[] = {
    SHIFT_PAIR,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
};

constexpr KeyActionEntry KEY_ACTION_TABLE[] = {
    {ACTION_ENTER, u'\r', SCAN_NULL, 0},
    {ACTION_TAB, u'\t', SCAN_NULL, 0},
    {ACTION_SHIFT_TAB, u'\t', SCAN_NULL, EFI_SHIFT_STATE_VALID | SHIFT_PAIR},
    {ACTION_BACKSPACE, u'\b', SCAN_NULL, 0},
    {ACTION_MINUS, u'-', SCAN_NULL, 0},
    {ACTION_SPACE, u' ', SCAN_NULL, 0},
    {ACTION_PLUS, u'+', SCAN_NULL, 0},
    {ACTION_LEFT, 0, SCAN_LEFT, 0},
    {ACTION_RIGHT, 0, SCAN_RIGHT, 0},
    {ACTION_UP, 0, SCAN_UP, 0},
    {ACTION_DOWN, 0, SCAN_DOWN, 0},
    {ACTION_ESCAPE, 0, SCAN_ESC, 0},
    {ACTION_PAGE_UP, 0, SCAN_PAGE_UP, 0},
    {ACTION_PAGE_DOWN, 0, SCAN_PAGE_DOWN, 0},
    {ACTION_SCROLL_UP, u'k', SCAN_NULL, 0},
    {ACTION_SCROLL_DOWN, u'm', SCAN_NULL, 0},
    {ACTION_HOME, 0, SCAN_HOME, 0},
    {ACTION_END, 0, SCAN_END, 0},
};

}  // namespace

bool MatchShiftState(uint32_t keyState, uint32_t tableState) {
  keyState &= ~EFI_SHIFT_STATE_VALID;
  tableState &= ~EFI_SHIFT_STATE_VALID;
  for (const uint32_t pair : MODIFIER_PAIRS) {
    if ((tableState & pair) == pair && (keyState & pair) != 0) keyState |= pair;
  }
  return keyState == tableState;
}

bool MatchKey(const KeyCodeData& key, uint16_t scanCode, char16_t character, uint32_t shiftState) {
  return key.scanCode == scanCode && key.character == character && MatchShiftState(key.shiftState, shiftState);
}

uint32_t MapKeyToAction(KeyCodeData* key) {
  for (const KeyActionEntry& entry : KEY_ACTION_TABLE) {
    if (MatchKey(*key, entry.scanCode, entry.character, entry.shiftState)) return entry.action;
  }
  if (IsAsciiLetter(key->character)) return ACTION_ALPHA;
  return IsDigit(key->character) ? ACTION_DIGIT : ACTION_NONE;
}

uint32_t MapPointerToAction(const TextPointerRecord* pointer) {
  if (!pointer) return ACTION_NONE;
  switch (pointer->event) {
    case TEXT_POINTER_CANCEL: return ACTION_ESCAPE;
    case TEXT_POINTER_CLICK: return ACTION_CLICK;
    case TEXT_POINTER_ACTIVATE: return ACTION_ENTER;
    case TEXT_POINTER_DRAG: return ACTION_DRAG;
    case TEXT_POINTER_EVENT_9: return ACTION_POINTER_9;
    default: return ACTION_NONE;
  }
}
