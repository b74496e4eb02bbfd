/*
 * Replaces the base page's handling of notifications and slide steps without calling it, so the
 * navigation mode has no effect on notifications here.
 */
#include "gui/containers/moving_page_container/moving_page_container.h"

#include "gui/containers/layouts/axis_geometry.h"

void CMovingPageContainer::ApplyAttributes(AttributeList attributes) {
  CPageContainer::ApplyAttributes(attributes);
  // The base has set its own timer from the same attribute; the separate handle keeps this one
  // from replacing it.
  ApplyRefreshTicks(attributes, secondRefreshTimer_);
}

void CMovingPageContainer::OnNotify(Notification code) {
  switch (code) {
    case NAV_LEFT:
    case NAV_UP: FocusNeighbourWrapping(Direction::BACKWARD); break;
    case NAV_RIGHT:
    case NAV_DOWN:
    case NAV_TAB: FocusNeighbourWrapping(Direction::FORWARD); break;
    case NOTIFY_FOCUS_GAINED: OnChildFocusGained(); break;
    // Other codes, NOTIFY_POPUP_CLOSED among them, end here and are not passed on.
    default: break;
  }
}

void CMovingPageContainer::OnAnimationStep(uint32_t /*id*/, double /*value*/) { MoveElement(GetElement(), 0, 0); }
