#include "pages/menu/popup_place.h"

#include <algorithm>

#include "gui/containers/root_control/root_control.h"

void PlaceBelow(MenuNode& popup, const MenuNode& button) {
  constexpr int GAP = 3;
  if (!popup.element || !button.element) return;
  const kit::IntRect anchor = button.element->GetScreenRect();
  const int rightmost = GetRootControl().GetScreenWidth() - popup.element->GetWidth();
  popup.element->SetPosition(std::min(anchor.left, rightmost), anchor.bottom + GAP);
}
