// The function keys and their table; the handlers also serve as buttons.
#pragma once

#include <span>

#include "post/post_pages.h"

// The rows of GUI_HOT_KEY_TABLE.
std::span<const GuiHotKey> GuiHotKeyTable();

void OnHelpKey();
void OnSaveKey();
void OnDefaultsKey();
