// The keys and screen regions that act on the whole text view.
#pragma once

#include <memory>
#include <vector>

#include "post/dialogs/text_object.h"

struct GuiHotKey;

// Runs the row's handler for its key. The row must outlive the object.
std::unique_ptr<TextObject> CreateTextHotKey(const GuiHotKey& row);

// The function keys, then the regions of the current text layout.
std::vector<std::unique_ptr<TextObject>> CreateHotKeysAndClicks();
