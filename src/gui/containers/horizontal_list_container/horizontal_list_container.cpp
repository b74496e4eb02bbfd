#include "gui/containers/horizontal_list_container/horizontal_list_container.h"

CHorizontalListContainer::CHorizontalListContainer(CElement& parent)
    : CListContainer(parent, AXIS_BOTH),
      layout_(GetContentElement()->SetLayout(MakeRef<CLinearLayout>(AXIS_HORIZONTAL))) {
  SetClassTag(CLASS_TAG);
  GetContentElement()->SetAutoSizeBoth(true);
  GetContentElement()->SetAutoSizeWidth(true);
}

void CHorizontalListContainer::ApplyAttributes(AttributeList attributes) {
  CListContainer::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    if (attribute.id == ATTR_ACTIVATE_ON_MOVE) activateOnMove_ = attribute.Flag();
    if (attribute.id == ATTR_NO_WRAP) wraps_ = !attribute.Flag();
  }
  layout_->SetStartOffset(ScaleX(GetLayoutParameters().startOffset));
  layout_->SetSpacing(SpacingAlong(AXIS_HORIZONTAL));
  GetContentElement()->Relayout();
}

bool CHorizontalListContainer::OnKey(ActionCode action) {
  switch (action) {
    case ACTION_LEFT:
    case ACTION_UP: return Step(Direction::BACKWARD);
    case ACTION_RIGHT:
    case ACTION_DOWN: return Step(Direction::FORWARD);
    case ACTION_HOME: return FocusEndOfOrder(AXIS_HORIZONTAL, EDGE_LEADING);
    case ACTION_END: return FocusEndOfOrder(AXIS_HORIZONTAL, EDGE_TRAILING);
    default: return false;
  }
}

bool CHorizontalListContainer::Step(Direction direction) {
  WeakElement target = FindNeighbour(direction);
  ScrollEdge edge = EdgeTowards(direction);
  if (!target && wraps_) {
    target = FindFromFarEnd(direction);
    edge = edge == EDGE_LEADING ? EDGE_TRAILING : EDGE_LEADING;
  }
  if (!target) {
    if (!wraps_ && direction == Direction::BACKWARD) PassOn(NAV_LEFT);
    return false;
  }

  const auto keepAlive = KeepAlive();
  Reveal(target, AXIS_HORIZONTAL, edge, SpacingAlong(AXIS_HORIZONTAL));
  GiveFocusTo(target);
  if (activateOnMove_ && target) target->OnKey(ACTION_ENTER);
  return true;
}

void CHorizontalListContainer::OnNotify(Notification code) {
  switch (code) {
    case NAV_LEFT: OnKey(ACTION_LEFT); break;
    case NAV_RIGHT: OnKey(ACTION_RIGHT); break;
    case NOTIFY_FOCUS_GAINED:
      PassOnFocusGained();
      GetElement()->AdvanceSelection();
      break;
    default: PassOn(code); break;
  }
}
