// What the start page has in common with the boot-order and BBS menu pages behind it.
#pragma once

#include "pages/theme.h"
#include "pictures/start.h"

namespace start {

inline constexpr AttributeRecord BACKDROP[] = {{ATTR_IMAGE_ID, PICTURE_START_GROUND}};

// A button that is also dragged: filling it with the accent would drown its picture.
inline constexpr auto TILE = Extend(theme::FRAMED, {{ATTR_FILL_COLOR_FOCUSED, theme::ACCENT_WASH},
                                                    {ATTR_FILL_COLOR_HOVER_FOCUSED, theme::ACCENT_WASH},
                                                    {ATTR_OUTLINE_COLOR_FOCUSED, theme::ACCENT},
                                                    {ATTR_OUTLINE_COLOR_HOVER_FOCUSED, theme::ACCENT_TEXT}});

}  // namespace start
