// The colours that escapes such as ESC "[;44;m" give to the text of labels.
#pragma once

#include <string_view>
#include <vector>

#include "gui/text/text_layout.h"

// In order, with positions in the text as it is once StripColorEscapes has taken the escapes out.
std::vector<TextColorChange> FindColorChanges(std::u16string_view text);
