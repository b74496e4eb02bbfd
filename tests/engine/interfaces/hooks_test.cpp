#include "engine/interfaces/hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/interfaces/hook_dispatch.h"
#include "engine/interfaces/links.h"

namespace {

std::vector<uintptr_t> calls;  // what each handler was given, 0 for the default

uint64_t First(uintptr_t argument, uintptr_t) {
  calls.push_back(argument);
  return 1;
}
uint64_t Second(uintptr_t argument, uintptr_t) {
  calls.push_back(argument);
  return 2;
}
uint64_t Default(uintptr_t, uintptr_t) {
  calls.push_back(0);
  return 4;
}

TEST(Hooks, RunTheHandedInEntryElseItsDefaultElseNothing) {
  const HookEntry table[] = {{HOOK_RESERVED_10, {First, Second}}, {HOOK_RESERVED_11, {}}};
  const HookEntry defaults[] = {
      {HOOK_RESERVED_10, {Default}}, {HOOK_RESERVED_11, {Default}}, {HOOK_RESERVED_12, {Default}}};
  Links.hooks = table;
  Links.hookDefaults = defaults;
  int argument = 0;
  const auto word = reinterpret_cast<uintptr_t>(&argument);

  EXPECT_EQ(ReservedHook10(&argument), 2u);
  EXPECT_EQ(calls, (std::vector<uintptr_t>{word, word}));
  calls.clear();
  EXPECT_EQ(ReservedHook11(&argument), 0u);  // an entry without handlers is no dropped entry
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ReservedHook12(&argument), 4u);
  EXPECT_EQ(calls, std::vector<uintptr_t>{0});
  calls.clear();
  EXPECT_EQ(ReservedHook13(&argument), 0u);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
