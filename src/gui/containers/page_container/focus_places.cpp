#include "gui/containers/page_container/focus_places.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "gui/core/widget.h"

namespace {

// How much more a pixel to the side counts than one straight ahead.
constexpr int SIDEWAYS_COST = 4;

// A row that is scrolled out of its list is not in view.
void CollectTargets(CElement& element, kit::IntRect view, std::vector<CElement*>& targets) {
  if (!element.IsVisible()) return;
  const kit::IntRect area = element.GetScreenRect();
  if (const CWidget* widget = WidgetOf(&element)) {
    if (widget->GetState() != WIDGET_NORMAL || area.top < view.top || area.bottom > view.bottom) return;
    if (element.IsFocusable()) return targets.push_back(&element);
    view = area;
  }
  for (CElement* child : element.Children()) CollectTargets(*child, view, targets);
}

// A row that is still scrolling into its list counts as being there already.
kit::IntRect PlaceOf(const CElement& element) {
  const kit::IntRect area = element.GetScreenRect();
  const CElement* container = element.GetParent();
  while (container && !WidgetOf(container)) container = container->GetParent();
  const kit::IntRect view = container ? container->GetScreenRect() : area;
  const int top = std::max(std::min(area.top, view.bottom - area.Height()), view.top);
  return kit::IntRect::FromSize(area.left, top, area.Width(), area.Height());
}

// Turns the plane so that the arrow points down.
kit::IntRect Turned(const kit::IntRect& area, Notification code) {
  switch (code) {
    case NAV_UP: return {area.left, -area.bottom, area.right, -area.top};
    case NAV_RIGHT: return {area.top, area.left, area.bottom, area.right};
    case NAV_LEFT: return {area.top, -area.right, area.bottom, -area.left};
    default: return area;
  }
}

std::optional<int> DistanceDown(const kit::IntRect& from, const kit::IntRect& to) {
  if (to.top + to.Height() / 4 < from.bottom) return std::nullopt;
  const int gap = std::max({to.left - from.right, from.left - to.right, 0});
  // Of several that lie straight ahead, the one that ends most nearly in line.
  return to.top - from.bottom + SIDEWAYS_COST * gap + std::abs(to.right - from.right) / SIDEWAYS_COST;
}

}  // namespace

CElement* FindFocusByPlace(CElement& page, const CElement* from, Notification code) {
  std::vector<CElement*> targets;
  CollectTargets(page, page.GetScreenRect(), targets);
  if (targets.empty()) return nullptr;
  if (!from || code == NAV_TAB) {
    auto next = std::ranges::find(targets, from);
    return next == targets.end() || ++next == targets.end() ? targets.front() : *next;
  }

  CElement* nearest = nullptr;
  int shortest = 0;
  const kit::IntRect start = Turned(PlaceOf(*from), code);
  for (CElement* target : targets) {
    const auto distance = DistanceDown(start, Turned(target->GetScreenRect(), code));
    if (!distance || (nearest && *distance >= shortest)) continue;
    nearest = target;
    shortest = *distance;
  }
  return nearest;
}
