// The picture of the mouse pointer. The application keeps its element at the pointer's position.
#pragma once

#include "gui/core/control.h"
#include "pictures/cursor.h"

class CCursorControl : public CControl {
 public:
  static constexpr int SIZE = 32;

  explicit CCursorControl(CElement& parent);
};

// PICTURE_CURSOR_ARROW or PICTURE_CURSOR_HAND. Does nothing without a cursor, or when it shows that picture already.
void SetCursorImage(uint16_t id);
