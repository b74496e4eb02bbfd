// An element's position and size along an axis, for code that serves rows and columns alike.
#pragma once

#include "gui/core/element.h"
#include "gui/core/screen_scale.h"
#include "gui/core/trackers.h"

constexpr Axis CrossAxis(Axis axis) { return axis == AXIS_HORIZONTAL ? AXIS_VERTICAL : AXIS_HORIZONTAL; }

inline int ScaleAlong(Axis axis, int units) { return axis == AXIS_HORIZONTAL ? ScaleX(units) : ScaleY(units); }

inline int PositionAlong(Axis axis, const CElement* element) {
  return axis == AXIS_HORIZONTAL ? element->GetX() : element->GetY();
}

inline int SizeAlong(Axis axis, const CElement* element) {
  return axis == AXIS_HORIZONTAL ? element->GetWidth() : element->GetHeight();
}

// Setters redraw and notify even when nothing changes, and most children stay where they are when a layout runs.
inline void MoveAlong(Axis axis, CElement* element, int position) {
  if (position == PositionAlong(axis, element)) return;
  axis == AXIS_HORIZONTAL ? element->SetX(position) : element->SetY(position);
}

inline void MoveElement(CElement* element, int x, int y) {
  MoveAlong(AXIS_HORIZONTAL, element, x);
  MoveAlong(AXIS_VERTICAL, element, y);
}

inline void ResizeAlong(Axis axis, CElement* element, int size) {
  if (size == SizeAlong(axis, element)) return;
  axis == AXIS_HORIZONTAL ? element->SetWidth(size) : element->SetHeight(size);
}
