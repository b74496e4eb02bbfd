/*
 * Checks how a key with its shift state is turned into an action by a table, and how hot keys are
 * dispatched from one.
 */
#include "post/keys/key_actions.h"

#include <gtest/gtest.h>

#include "driver/layer_links.h"
#include "engine/interfaces/hooks.h"
#include "platform/uefi/key_code_input.h"
#include "platform/uefi/simple_text_input.h"
#include "post/keys/gui_hot_keys.h"

namespace {

constexpr uint32_t VALID = EFI_SHIFT_STATE_VALID;
constexpr uint32_t LEFT_SHIFT = EFI_LEFT_SHIFT_PRESSED, RIGHT_SHIFT = EFI_RIGHT_SHIFT_PRESSED;
constexpr uint32_t CONTROL = EFI_LEFT_CONTROL_PRESSED;

// Tab accepts either Shift key or both, but not Ctrl as well. A plain k scrolls; with Ctrl, or as
// a capital, it falls through to the row for letters. Digits match even with Ctrl.
TEST(KeyActions, ModifiersDecideWhichRowAKeyMatches) {
  ConnectLayers();  // as the entry does, before any hook runs
  const std::pair<KeyCodeData, ActionCode> cases[] = {
      {{0, u'\t', VALID}, ACTION_TAB},
      {{0, u'\t', VALID | LEFT_SHIFT}, ACTION_SHIFT_TAB},
      {{0, u'\t', RIGHT_SHIFT}, ACTION_SHIFT_TAB},
      {{0, u'\t', LEFT_SHIFT | RIGHT_SHIFT}, ACTION_SHIFT_TAB},
      {{0, u'\t', LEFT_SHIFT | CONTROL}, ACTION_NONE},
      {{0, u'+', 0}, ACTION_PLUS},
      {{0, u'+', LEFT_SHIFT}, ACTION_NONE},
      {{0, u'k', 0}, ACTION_SCROLL_UP},
      {{0, u'k', CONTROL}, ACTION_ALPHA},
      {{0, u'K', 0}, ACTION_ALPHA},
      {{0, u'7', CONTROL}, ACTION_DIGIT},
      {{SCAN_ESC, 0, VALID}, ACTION_ESCAPE},
      {{SCAN_DELETE, 0, 0}, ACTION_NONE},
  };
  for (const auto& [key, action] : cases) {
    EXPECT_EQ(MapKeyToActionHook(key), action) << key.scanCode << ' ' << int{key.character} << ' ' << key.shiftState;
  }
  EXPECT_FALSE(MatchShiftState(RIGHT_SHIFT, LEFT_SHIFT));
}

// The search goes on after a match, so F3 runs the first and third rows. Ctrl keeps F4 from
// matching its row. The result is false even when handlers have run. `ran` is static because
// handlers without captures must reach it.
TEST(KeyActions, EveryMatchingHotKeyRuns) {
  static std::string ran;
  const GuiHotKey table[] = {
      {SCAN_F3, 0, 0, [] { ran += 'a'; }}, {SCAN_F4, 0, 0, [] { ran += 'b'; }}, {SCAN_F3, 0, 0, [] { ran += 'c'; }}};
  EXPECT_FALSE(DispatchGuiHotKey({SCAN_F3, 0, VALID}, table));
  EXPECT_FALSE(DispatchGuiHotKey({SCAN_F4, 0, VALID | CONTROL}, table));
  EXPECT_EQ(ran, "ac");
}

}  // namespace
