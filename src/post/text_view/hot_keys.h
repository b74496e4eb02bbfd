// The keys and screen regions that act on the whole text view.
#pragma once

#include <memory>
#include <vector>

#include "post/dialogs/text_object.h"

// The function keys, then the regions of the current text layout.
std::vector<std::unique_ptr<TextObject>> CreateHotKeysAndClicks();
