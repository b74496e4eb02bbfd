// The picture of the mouse pointer. The application keeps its element at the pointer's position.
#pragma once

#include "gui/core/control.h"

// Pictures of GuiImagePackGuid.
constexpr uint16_t CURSOR_IMAGE_ARROW = 2560;
constexpr uint16_t CURSOR_IMAGE_HAND = 2561;

class CCursorControl : public CControl {
 public:
  static constexpr int SIZE = 32;

  explicit CCursorControl(CElement& parent);
};

// Does nothing without a cursor, or when it shows that picture already.
void SetCursorImage(uint16_t id);
