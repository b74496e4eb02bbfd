// The tables of handlers that the driver hands the engine at entry.
#pragma once

#include "engine/interfaces/hook_dispatch.h"

// What runs at each hook, in call order.
HookEntries HookTable();
// Each hook's default, which runs only when a board drops the hook's entry from the table; a hook missing here has
// none.
HookEntries HookDefaults();
