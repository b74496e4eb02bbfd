#include "gui/containers/reorder_list_container/reorder_list_container.h"

#include <algorithm>

#include "gui/containers/layouts/axis_geometry.h"

namespace {

struct Navigation {
  Axis axis;
  Notification code;
  ActionCode action;
};

// What a list along each axis keeps for itself.
constexpr Navigation OWN_NAVIGATION[] = {
    {AXIS_HORIZONTAL, NAV_LEFT, ACTION_LEFT},     {AXIS_HORIZONTAL, NAV_RIGHT, ACTION_RIGHT},
    {AXIS_VERTICAL, NAV_UP, ACTION_UP},           {AXIS_VERTICAL, NAV_DOWN, ACTION_DOWN},
    {AXIS_VERTICAL, NAV_PAGE_UP, ACTION_PAGE_UP}, {AXIS_VERTICAL, NAV_PAGE_DOWN, ACTION_PAGE_DOWN},
    {AXIS_VERTICAL, NAV_HOME, ACTION_HOME},       {AXIS_VERTICAL, NAV_END, ACTION_END},
};

// How far the list scrolls in each frame while an item is held against one of its ends.
constexpr int EDGE_SCROLL_STEP = 8;
constexpr uint32_t EDGE_SCROLL_RUN_MS = 1000;

}  // namespace

CReorderListContainer::CReorderListContainer(CElement& parent)
    : CListContainer(parent, AXIS_BOTH),
      layout_(GetContentElement()->SetLayout(MakeRef<CReorderLayout>())),
      edgeScroll_(this, 0, EDGE_SCROLL_RUN_MS) {
  SetClassTag(CLASS_TAG);
  Observe(GetContentElement(), ELEMENT_EVENT_RELAYOUT, [this] { FitParts(); });
  edgeScroll_.SetRepeat(CAnimation::Repeat::RESTART);
  layout_->SetOnDragMove([this] {
    if (!edgeScroll_.IsRunning()) edgeScroll_.Start();
  });
}

void CReorderListContainer::OnAnimationStep(uint32_t /*id*/, double /*value*/) {
  CElement* item = layout_->GetDraggedItem();
  if (!item) return edgeScroll_.Stop();
  const Axis axis = GetAxis();
  const kit::IntRect held = item->GetScreenRect();
  const kit::IntRect view = GetScrollView()->GetElement()->GetScreenRect();
  const bool beforeView = axis == AXIS_HORIZONTAL ? held.left < view.left : held.top < view.top;
  const bool beyondView = axis == AXIS_HORIZONTAL ? held.right > view.right : held.bottom > view.bottom;
  if (beforeView == beyondView) return;

  CElement* content = GetContentElement();
  const int lowest = std::min(SizeAlong(axis, GetScrollView()->GetElement()) - SizeAlong(axis, content), 0);
  const int position = PositionAlong(axis, content);
  const int scrolled = std::clamp(position + (beforeView ? EDGE_SCROLL_STEP : -EDGE_SCROLL_STEP), lowest, 0);
  if (scrolled == position) return;
  GetScrollView()->HaltFling();
  MoveAlong(axis, content, scrolled);
  // The item stays under the pointer, and so passes the items that scroll by.
  MoveAlong(axis, item, PositionAlong(axis, item) - (scrolled - position));
}

void CReorderListContainer::ApplyAttributes(AttributeList attributes) {
  CListContainer::ApplyAttributes(attributes);
  const LayoutParameters& parameters = GetLayoutParameters();
  layout_->SetOrientation(parameters.direction == LIST_HORIZONTAL ? AXIS_HORIZONTAL : AXIS_VERTICAL);
  layout_->SetStartOffset(ScaleAlong(GetAxis(), parameters.startOffset));
  layout_->SetSpacing(SpacingAlong(GetAxis()));
  GetContentElement()->Relayout();
  FitParts();
}

void CReorderListContainer::FitParts() {
  const Axis along = GetAxis();
  const Axis across = CrossAxis(along);
  const int offset = along == AXIS_HORIZONTAL ? GetContentOffsetX() : GetContentOffsetY();
  const int length = SizeAlong(along, GetElement()) - 2 * offset;
  const int breadth = SizeAlong(across, GetElement()) + GetLayoutParameters().extraCrossSize;
  for (CElement* view : {GetInnerElement(), GetScrollView()->GetElement()}) {
    ResizeAlong(along, view, length);
    ResizeAlong(across, view, breadth);
  }
  ResizeAlong(across, GetContentElement(), breadth);
  ResizeAlong(along, GetContentElement(), layout_->GetExtent());
}

void CReorderListContainer::SetValue(const TypedValue& value) {
  CListContainer::SetValue(value);
  // Not the children, of which a pressed one is out of its place.
  const std::span<CElement* const> items = layout_->Items();
  const std::span<const uint16_t> ids = GetValue().AsOrder();
  for (size_t index = 0; index < items.size() && index < ids.size(); ++index) items[index]->SetId(ids[index]);
}

void CReorderListContainer::OnPointerUp(const PointerEvent& /*event*/) {
  if (layout_->Items().empty()) return;
  layout_->Drop();
  ReportOrder();
}

void CReorderListContainer::ReportOrder() {
  layout_->ComputeOrder();
  layout_->ApplyChildOrder(*GetContentElement());
  GetApplication().ReorderFocusItemsAll(layout_->Items());

  std::vector<uint16_t> ids;
  for (const CElement* item : layout_->Items()) ids.push_back(static_cast<uint16_t>(item->GetId()));
  SendEvent(EVENT_CLICK, TypedValue::Order(std::move(ids)));
}

bool CReorderListContainer::MoveFocusedItem(Direction direction) {
  CElement* focused = GetApplication().GetFocusItem(FOCUS_CURRENT);
  std::vector<CElement*> items(layout_->Items().begin(), layout_->Items().end());
  std::erase_if(items, [](const CElement* item) { return !item->IsVisible(); });
  if (direction == Direction::BACKWARD) std::ranges::reverse(items);
  const auto place = std::ranges::find_if(items, [focused](const CElement* item) { return item->Contains(focused); });
  if (place == items.end()) return false;
  if (place + 1 == items.end() || GetApplication().IsLeftButtonHeld()) return true;

  const Axis axis = GetAxis();
  const int position = PositionAlong(axis, place[0]);
  MoveAlong(axis, place[0], PositionAlong(axis, place[1]));
  MoveAlong(axis, place[1], position);
  Reveal(*place, axis, EdgeTowards(direction), SpacingAlong(axis));
  ReportOrder();
  return true;
}

bool CReorderListContainer::OnKey(ActionCode action) {
  // A page that is shown again enters its widgets into the focus order as they were made, not as they now stand.
  GetApplication().ReorderFocusItemsAll(layout_->Items());
  switch (action) {
    case ACTION_PLUS: return MoveFocusedItem(Direction::BACKWARD);
    case ACTION_MINUS: return MoveFocusedItem(Direction::FORWARD);
    case ACTION_LEFT:
    case ACTION_UP: Step(Direction::BACKWARD); return true;
    case ACTION_RIGHT:
    case ACTION_DOWN: Step(Direction::FORWARD); return true;
    case ACTION_HOME: return FocusEndOfOrder(GetAxis(), EDGE_LEADING);
    case ACTION_END: return FocusEndOfOrder(GetAxis(), EDGE_TRAILING);
    default: return false;
  }
}

void CReorderListContainer::Step(Direction direction) {
  CElement* target = FindNeighbour(direction);
  if (!target) return PassOn(direction == Direction::FORWARD ? NAV_DOWN : NAV_UP);
  Reveal(target, GetAxis(), EdgeTowards(direction), SpacingAlong(GetAxis()));
  GiveFocusTo(target);
}

void CReorderListContainer::OnNotify(Notification code) {
  for (const Navigation& navigation : OWN_NAVIGATION) {
    if (navigation.axis != GetAxis() || navigation.code != code) continue;
    OnKey(navigation.action);
    return;
  }
  if (code == NOTIFY_FOCUS_GAINED) {
    PassOnFocusGained();
    GetElement()->AdvanceSelection();
  } else if (code != NOTIFY_FOCUS_LOST) {
    PassOn(code);
  }
}
