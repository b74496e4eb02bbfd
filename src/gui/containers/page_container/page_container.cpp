/*
 * Routes keys and notifications to a focus move, an enclosing container or an event, and animates
 * the page's entry and exit. Keys go through HandleKey, which searches the application's focus
 * order; notifications go through OnNotify, where the navigation mode decides between going round,
 * stopping and passing on. StartPageSlide holds off live refreshes for the whole application, and
 * OnAnimationEnd or the destructor allows them again. The fade flag must be set before the slide
 * starts and lasts for one run.
 */
#include "gui/containers/page_container/page_container.h"

#include "gui/containers/layouts/axis_geometry.h"
#include "gui/containers/page_container/focus_places.h"
#include "gui/containers/root_control/root_control.h"

namespace {

constexpr uint8_t OPAQUE_ALPHA = 255;

// The second search makes the focus go round: past the last enabled item it finds the first. Null
// when neither search finds one.
CElement* FindInFocusOrder(FocusItemKind wanted, FocusItemKind otherwise) {
  CElement* found = GetApplication().GetFocusItem(wanted);
  return found ? found : GetApplication().GetFocusItem(otherwise);
}

}  // namespace

CPageContainer::CPageContainer(CElement& parent) : CContainer(parent) { SetClassTag(CLASS_TAG); }

CPageContainer::~CPageContainer() {
  // A page destroyed in mid-slide must lift the hold itself, or live refreshes would stay off for
  // the other pages.
  if (IsSliding()) GetApplication().SetLiveRefreshAllowed(true);
}

void CPageContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    if (attribute.id == ATTR_NAVIGATION_MODE) mode_ = static_cast<NavigationMode>(attribute.Byte());
    if (attribute.id == ATTR_CLIP_CHILDREN) {
      GetInnerElement()->SetClipChildren(true);
      GetElement()->SetClipChildren(true);
    }
  }
  ApplyRefreshTicks(attributes, refreshTimer_);
}

void CPageContainer::ApplyRefreshTicks(AttributeList attributes, TimerHandle& timer) {
  for (const AttributeRecord& attribute : attributes) {
    if (attribute.id != ATTR_REFRESH_TICKS) continue;
    // The old timer goes first, so applying the attribute again leaves one timer for each handle.
    // If the list repeats it, the last record wins.
    GetTimerManager().RemoveTimer(timer);
    timer = GetTimerManager().AddClientTimer(this, attribute.Byte());
  }
}

void CPageContainer::StartPageSlide() {
  CElement* outer = GetElement();
  // Recorded once only. A slide started while another runs would otherwise take a halfway position
  // for home.
  if (!home_) home_ = {outer->GetX(), outer->GetY()};
  slideStartX_ = home_->x + outer->GetWidth();
  if (fadeOut_) outer->SetVisible(true);
  slide_.Start();
  GetApplication().SetLiveRefreshAllowed(false);
}

void CPageContainer::OnAnimationStep(uint32_t /*id*/, double value) {
  if (fadeOut_) {
    const auto alpha = static_cast<uint8_t>(Interpolate(OPAQUE_ALPHA, 0, value));
    if (alpha != GetElement()->GetAlpha()) GetElement()->SetAlpha(alpha);
  } else {
    // With home at x 0 and a width of 800, the page starts at 800, and a value of 0.25 puts it at
    // 600.
    MoveElement(GetElement(), Interpolate(slideStartX_, home_->x, value), home_->y);
  }
}

// The last step has brought a sliding page home.
void CPageContainer::OnAnimationEnd(uint32_t /*id*/) {
  // Clears the flag as it reads it, so the next run slides unless a fade is asked for again. The
  // alpha is restored because the page would otherwise be transparent when next shown.
  if (std::exchange(fadeOut_, false)) {
    GetElement()->SetAlpha(OPAQUE_ALPHA);
    GetElement()->SetVisible(false);
  }
  GetApplication().SetLiveRefreshAllowed(true);
}

bool CPageContainer::OnKey(ActionCode action) {
  bool handled = HandleKey(action);
  // The listener can still claim the key through the pointer. It points to a local variable, so it
  // must not be kept after the call.
  if (!handled) SendEvent(EventForKey(action), UnusedKey{&handled});
  return handled;
}

bool CPageContainer::HandleKey(ActionCode action) {
  switch (action) {
    case ACTION_LEFT:
    case ACTION_UP: return GiveFocusTo(FindInFocusOrder(FOCUS_PREVIOUS_ENABLED, FOCUS_LAST_ENABLED));
    case ACTION_RIGHT:
    case ACTION_DOWN:
    case ACTION_TAB: return GiveFocusTo(FindInFocusOrder(FOCUS_NEXT_ENABLED, FOCUS_FIRST_ENABLED));
    case ACTION_HOME: GetApplication().FocusFirstAll(); return true;
    case ACTION_END: return FocusLastItem();
    default: return false;
  }
}

bool CPageContainer::FocusLastItem() {
  // Held weakly because moving the focus or handling the key may destroy the element; the loop
  // then ends.
  WeakElement element = GetApplication().GetFocusItem(FOCUS_LAST_ENABLED);
  if (!GiveFocusTo(element)) return false;
  // A list that holds the item scrolls to it. A page would only come back here.
  while (element && (element = element->GetListeningAncestor())) {
    if (!ControlOf<CPageContainer>(element) && element->OnKey(ACTION_END)) break;
  }
  return true;
}

void CPageContainer::OnNotify(Notification code) {
  if (!GetElement()->GetParent()) return;
  if (mode_ == NAVIGATION_TRANSPARENT) return PassOn(code);
  const bool isMove = code == NAV_LEFT || code == NAV_RIGHT || code == NAV_UP || code == NAV_DOWN || code == NAV_TAB;
  // Only moves are decided by place. Focus and popup notifications go on to the switch in this
  // mode too.
  if (mode_ == NAVIGATION_BY_PLACE && isMove) {
    GiveFocusTo(FindFocusByPlace(*GetElement(), GetApplication().GetFocusItem(FOCUS_CURRENT), code));
    return;
  }

  switch (code) {
    case NAV_LEFT: Navigate(code, Direction::BACKWARD); break;
    case NAV_RIGHT: Navigate(code, Direction::FORWARD); break;
    case NAV_UP: NavigateVertically(code, Direction::BACKWARD); break;
    case NAV_DOWN: NavigateVertically(code, Direction::FORWARD); break;
    case NAV_TAB: {
      // A top-level page has nobody to pass it to.
      const bool goesRound = mode_ == NAVIGATION_ROW_TAB || (mode_ == NAVIGATION_WRAP && IsTopLevel());
      goesRound ? FocusNeighbourWrapping(Direction::FORWARD) : PassOn(code);
      break;
    }
    // A row with its own Tab reports the focus but does not advance its element's selection.
    case NOTIFY_FOCUS_GAINED: mode_ == NAVIGATION_ROW_TAB ? PassOnFocusGained() : OnChildFocusGained(); break;
    case NOTIFY_POPUP_CLOSED:
      GetElement()->MarkDirty();
      PassOn(code);
      break;
    default: break;
  }
}

void CPageContainer::OnChildFocusGained() {
  PassOnFocusGained();
  GetElement()->AdvanceSelection();
}

bool CPageContainer::IsTopLevel() const {
  const CElement* owner = GetElement()->GetListeningAncestor();
  return !owner || owner == GetRootControl().GetPageLayer();
}

void CPageContainer::NavigateVertically(Notification code, Direction direction) {
  if (mode_ == NAVIGATION_WRAP || mode_ == NAVIGATION_DEFAULT) return Navigate(code, direction);
  // For Down in a top row this gives NAVIGATION_TOP_ROW, which matches, so Down is passed on. For
  // Up it gives NAVIGATION_BOTTOM_ROW, so Up is dropped. The closed row and the Tab row match
  // neither way.
  const NavigationMode openThisWay = direction == Direction::FORWARD ? NAVIGATION_TOP_ROW : NAVIGATION_BOTTOM_ROW;
  if (mode_ == openThisWay || mode_ == NAVIGATION_MIDDLE_ROW) PassOn(code);
}

void CPageContainer::Navigate(Notification code, Direction direction) {
  const bool dependsOnNesting = mode_ == NAVIGATION_DEFAULT || mode_ == NAVIGATION_CLOSED_ROW;
  // Default and closed rows go round only on a top-level page, the Tab row never does, and the
  // remaining modes that get here always do.
  if (dependsOnNesting ? IsTopLevel() : mode_ != NAVIGATION_ROW_TAB) return FocusNeighbourWrapping(direction);
  // Without a current item the key is dropped, not passed on. Otherwise a failed move means that
  // the end is reached, which a closed row keeps to itself.
  if (!GetCurrentItem() || GiveFocusTo(FindNeighbour(direction))) return;
  if (mode_ != NAVIGATION_CLOSED_ROW) PassOn(code);
}
