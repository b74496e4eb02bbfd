// Looking a hook up in a table and running its handlers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>

enum HookId : uint32_t {
  HOOK_DRAW_POST_LOGO = 0xFFFF0001,
  HOOK_CHECK_POST_PASSWORD = 0xFFFF0002,
  HOOK_CHECK_BOOT_PASSWORD = 0xFFFF0003,
  HOOK_CONTINUE_BOOT = 0xFFFF0004,
  HOOK_INIT_POST_STATE = 0xFFFF0005,
  HOOK_FIRST_POST_FLOW = 0xFFFF0006,
  HOOK_MAP_KEY_TO_ACTION = 0xFFFF0007,
  HOOK_CHECK_POST_KEYS = 0xFFFF0008,
  HOOK_BEFORE_LEGACY_BOOT = 0xFFFF0009,
  HOOK_AFTER_LEGACY_BOOT = 0xFFFF000A,
  HOOK_BEFORE_EFI_BOOT = 0xFFFF000B,
  HOOK_AFTER_EFI_BOOT = 0xFFFF000C,
  HOOK_AFTER_SAVE_CHANGES = 0xFFFF000D,
  HOOK_AFTER_LOAD_DEFAULTS = 0xFFFF000E,
  HOOK_POST_WAIT_IDLE = 0xFFFF000F,
  HOOK_RESERVED_10 = 0xFFFF0010,
  HOOK_RESERVED_11 = 0xFFFF0011,
  HOOK_RESERVED_12 = 0xFFFF0012,
  HOOK_RESERVED_13 = 0xFFFF0013,
  HOOK_ENCODE_PASSWORD = 0xFFFF0014,
  HOOK_GET_COLOR_SCHEME = 0xFFFF0015,
  HOOK_EDIT_KEY_REJECTED = 0xFFFF0016,
  HOOK_AFTER_RESTORE_SNAPSHOT = 0xFFFF0017,
  HOOK_AFTER_LOAD_DEFAULT_ORDERS = 0xFFFF0018,
  HOOK_AFTER_DISCARD_CHANGES = 0xFFFF0019,
  HOOK_VARIABLE_CHANGED = 0xFFFF001A,
  HOOK_SHOW_BOOT_POPUP = 0xFFFF001B,
  HOOK_BOOT_POPUP_SELECTION = 0xFFFF001C,
  HOOK_LOAD_DEFAULTS = 0xFFFF001D,
  HOOK_BEFORE_SETUP_RESET = 0xFFFF001E,
  HOOK_MAP_MOUSE_TO_ACTION = 0xFFFF001F,
  HOOK_BEFORE_BOOT_OPTION = 0xFFFF0020,
  HOOK_AFTER_POST_SCREEN = 0xFFFF0021,
  HOOK_PREPARE_SETUP_PAGES = 0xFFFF0022,
  HOOK_AFTER_OEM_LOGO = 0xFFFF0023,
  HOOK_RESERVED_24 = 0xFFFF0024,
  HOOK_BEFORE_LOGO_REDRAW = 0xFFFF0025,
  HOOK_ENTER_SETUP = 0xFFFF0026,
  HOOK_RESERVED_27 = 0xFFFF0027,
};

// Every handler is called through this shape, with its hook's arguments as two words.
using HookHandler = uint64_t (*)(uintptr_t first, uintptr_t second);

struct HookEntry {
  HookId id;
  std::initializer_list<HookHandler> handlers;
};
using HookEntries = std::span<const HookEntry>;

// The hook's handlers in call order, which may be none. Nothing when the table has no entry for it.
std::optional<std::span<const HookHandler>> FindHookHandlers(HookEntries table, HookId id);

// Runs the listed handlers, or the default when the hook has no entry, and gives the last result (0 when none ran).
uint64_t CallHook(HookEntries table, HookId id, HookHandler fallback);
uint64_t CallHook1(HookEntries table, HookId id, HookHandler fallback, const void* argument);
uint64_t CallHook2(HookEntries table, HookId id, HookHandler fallback, const void* first, uintptr_t second);
// The same, giving the OR of the results.
uint64_t CallHookAny(HookEntries table, HookId id, HookHandler fallback);

// The same, but every handler gets a fresh copy of the record, so that none can change what the next one sees.
template <typename Record>
uint64_t CallHookOnCopies(HookEntries table, HookId id, HookHandler fallback, const Record& record) {
  uint64_t result = 0;
  for (const HookHandler handler : FindHookHandlers(table, id).value_or(std::span(&fallback, 1))) {
    Record copy = record;
    result = handler(reinterpret_cast<uintptr_t>(&copy), 0);
  }
  return result;
}

// One word of a hook's arguments, as whatever the handler declares: a pointer, a reference or a number.
template <typename Parameter>
Parameter HookArgumentAs(uintptr_t word) {
  if constexpr (std::is_reference_v<Parameter>) {
    return *reinterpret_cast<std::remove_reference_t<Parameter>*>(word);
  } else if constexpr (std::is_pointer_v<Parameter>) {
    return reinterpret_cast<Parameter>(word);
  } else {
    return static_cast<Parameter>(word);
  }
}

template <typename Result, typename... Parameters>
uint64_t InvokeHookHandler(Result (*function)(Parameters...), uintptr_t first, uintptr_t second) {
  static_assert(sizeof...(Parameters) <= 2);
  [[maybe_unused]] const uintptr_t words[] = {first, second};
  return [&]<size_t... I>(std::index_sequence<I...>)->uint64_t {
    if constexpr (std::is_void_v<Result>) {
      function(HookArgumentAs<Parameters>(words[I])...);
      return 0;
    } else {
      return function(HookArgumentAs<Parameters>(words[I])...);
    }
  }
  (std::index_sequence_for<Parameters...>());
}

// `Run<F>` is the handler that calls F. F takes its hook's arguments, or leaves them out.
template <auto Function>
uint64_t Run(uintptr_t first, uintptr_t second) {
  return InvokeHookHandler(Function, first, second);
}

// Keeps a place in an entry, and is the default of most hooks.
inline uint64_t EmptyHandler(uintptr_t, uintptr_t) { return 0; }
