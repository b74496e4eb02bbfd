// The function keys of the graphical front end.
#pragma once

#include <cstdint>
#include <span>

#include "post/page_calls.h"

struct KeyCodeData;

// Runs the handler of every row that names the key. Always false: the key stays available to the caller.
bool DispatchGuiHotKey(const KeyCodeData& key, std::span<const GuiHotKey> table = GuiHotKeyTable());
