// The function keys of the graphical front end.
#pragma once

#include <cstdint>
#include <span>

#include "post/post_pages.h"
#include "post/post_session.h"

struct KeyCodeData;

// Runs the handler of every row that names the key. Always false: the key stays available to the caller.
bool DispatchGuiHotKey(const KeyCodeData& key,
                       std::span<const GuiHotKey> table = CurrentPost().pages->GuiHotKeyTable());
