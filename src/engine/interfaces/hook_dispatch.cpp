#include "engine/interfaces/hook_dispatch.h"

#include <algorithm>

std::optional<std::span<const HookHandler>> FindHookHandlers(HookEntries table, HookId id) {
  const auto entry = std::ranges::find(table, id, &HookEntry::id);
  if (entry == table.end()) return std::nullopt;
  return std::span(entry->handlers);
}

uint64_t CallHook(HookEntries table, HookId id, HookHandler fallback) {
  return CallHook2(table, id, fallback, nullptr, 0);
}

uint64_t CallHook1(HookEntries table, HookId id, HookHandler fallback, const void* argument) {
  return CallHook2(table, id, fallback, argument, 0);
}

uint64_t CallHook2(HookEntries table, HookId id, HookHandler fallback, const void* first, uintptr_t second) {
  uint64_t result = 0;
  for (const HookHandler handler : FindHookHandlers(table, id).value_or(std::span(&fallback, 1))) {
    result = handler(reinterpret_cast<uintptr_t>(first), second);
  }
  return result;
}

uint64_t CallHookAny(HookEntries table, HookId id, HookHandler fallback) {
  uint64_t result = 0;
  for (const HookHandler handler : FindHookHandlers(table, id).value_or(std::span(&fallback, 1)))
    result |= handler(0, 0);
  return result;
}
