#include "gui/core/cursor_control.h"

#include "gui/core/appearance.h"
#include "gui/core/paint_manager.h"

CCursorControl::CCursorControl(CElement& parent) : CControl(parent) {
  GetElement()->SetSize(SIZE, SIZE);
  Picture{.id = PICTURE_CURSOR_ARROW}.ShowOn(GetElement());
}

void SetCursorImage(uint16_t id) {
  if (CElement* cursor = GetPaintManager().GetCursorElement()) Picture{.id = id}.ShowOn(cursor);
}
