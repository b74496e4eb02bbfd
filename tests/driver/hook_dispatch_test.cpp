#include "engine/interfaces/hook_dispatch.h"
#include "driver/hook_table.h"
#include "driver/layer_links.h"

#include <gtest/gtest.h>

#include "engine/interfaces/hooks.h"

namespace {

std::string calls;

template <char NAME, uint64_t RESULT>
uint64_t Note() {
  calls += NAME;
  return RESULT;
}

uint64_t Spoil(int* record) { return std::exchange(*record, -1); }
uint64_t Add(const int& value, size_t amount) { return value + amount; }

const HookEntry TABLE[] = {
    {HOOK_DRAW_POST_LOGO, {Run<Note<'a', 1>>, Run<Note<'b', 0>>}},
    {HOOK_CONTINUE_BOOT, {}},
    {HOOK_MAP_KEY_TO_ACTION, {Run<Spoil>, Run<Spoil>}},
    {HOOK_ENCODE_PASSWORD, {Run<Add>}},
};
constexpr HookHandler DEFAULT = Run<Note<'d', 9>>;

TEST(HookDispatch, TheDefaultRunsOnlyWithoutAnEntry) {
  EXPECT_EQ(CallHook(TABLE, HOOK_DRAW_POST_LOGO, DEFAULT), 0u);
  EXPECT_EQ(CallHook(TABLE, HOOK_CONTINUE_BOOT, DEFAULT), 0u);
  EXPECT_EQ(CallHook(TABLE, HOOK_ENTER_SETUP, DEFAULT), 9u);
  EXPECT_EQ(calls, "abd");
}

TEST(HookDispatch, ArgumentsAndResults) {
  const int value = 40;
  EXPECT_EQ(CallHook2(TABLE, HOOK_ENCODE_PASSWORD, DEFAULT, &value, 2), 42u);
  EXPECT_EQ(CallHookAny(TABLE, HOOK_DRAW_POST_LOGO, DEFAULT), 1u);
  EXPECT_EQ(CallHookOnCopies(TABLE, HOOK_MAP_KEY_TO_ACTION, DEFAULT, value), 40u);
}

TEST(HookTable, HasEveryHookInOrder) {
  uint32_t expected = HOOK_DRAW_POST_LOGO;
  for (const HookEntry& entry : HookTable()) EXPECT_EQ(entry.id, expected++);
  EXPECT_EQ(expected, HOOK_RESERVED_27 + 1);

  ConnectLayers();  // as the entry does, before any hook runs
  uint8_t background = 0;
  GetColorSchemeHook({.popupBackground = &background});
  EXPECT_EQ(background, 0x10);
  for (auto reserved : {ReservedHook10, ReservedHook11, ReservedHook12, ReservedHook13})
    EXPECT_EQ(reserved(&background), 0u);
}

}  // namespace
