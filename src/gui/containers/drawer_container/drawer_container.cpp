#include "gui/containers/drawer_container/drawer_container.h"

#include "gui/containers/layouts/axis_geometry.h"

namespace {

constexpr int HOT_CORNER = 20;

}  // namespace

CDrawerContainer::CDrawerContainer(CElement& parent)
    : CContainer(parent),
      content_(GetInnerElement()->AddElement()),
      layout_(content_->SetLayout(MakeRef<CLinearLayout>(AXIS_HORIZONTAL))) {
  content_->SetVisible(false);
}

void CDrawerContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  const LayoutParameters& parameters = GetLayoutParameters();
  if (parameters.direction == LIST_VERTICAL || parameters.direction == LIST_HORIZONTAL) {
    const Axis axis = parameters.direction == LIST_VERTICAL ? AXIS_VERTICAL : AXIS_HORIZONTAL;
    layout_->SetOrientation(axis);
    layout_->SetStartOffset(ScaleAlong(axis, parameters.startOffset));
    layout_->SetSpacing(ScaleAlong(axis, parameters.spacing));
  }
  AppearanceOf(LOOK_NORMAL).image.ShowOn(content_);
  content_->Relayout();
}

void CDrawerContainer::OnPointerHover(const PointerEvent& event) {
  const CElement* outer = GetElement();
  if (open_ || animation_.IsRunning() || event.x < outer->GetWidth() - HOT_CORNER || event.y > HOT_CORNER) return;
  if (!std::exchange(hasHome_, true)) {
    homeX_ = outer->GetX();
    homeY_ = outer->GetY();
  }
  Slide(true);
}

void CDrawerContainer::OnPointerLeave(const PointerEvent& /*event*/) {
  if (open_ && !animation_.IsRunning() && GetApplication().GetPointerX() < GetElement()->GetAbsoluteX()) Slide(false);
}

void CDrawerContainer::Slide(bool open) {
  open_ = open;
  animation_.Start();
  for (CElement* child : content_->Children()) GetApplication().AddFocusItemAll(child, open);
}

void CDrawerContainer::OnAnimationStep(uint32_t /*id*/, double value) {
  const int awayX = homeX_ + GetElement()->GetWidth();
  MoveElement(GetElement(), open_ ? Interpolate(awayX, homeX_, value) : Interpolate(homeX_, awayX, value), homeY_);
  for (CElement* element : {GetElement(), content_}) {
    if (!element->IsVisible()) element->SetVisible(true);
  }
}

void CDrawerContainer::OnAnimationEnd(uint32_t /*id*/) {
  MoveElement(GetElement(), homeX_, homeY_);
  if (open_) return;
  GetElement()->SetVisible(false);
  content_->SetVisible(false);
  GetApplication().EnsureFocusAll();
}

bool CDrawerContainer::OnKey(ActionCode action) {
  if (action != ACTION_UP && action != ACTION_DOWN) return false;
  return GiveFocusTo(FindNeighbour(action == ACTION_UP ? Direction::BACKWARD : Direction::FORWARD));
}

void CDrawerContainer::OnNotify(Notification code) {
  switch (code) {
    case NAV_UP: OnKey(ACTION_UP); break;
    case NAV_DOWN: OnKey(ACTION_DOWN); break;
    case NOTIFY_FOCUS_GAINED: PassOnFocusGained(); break;
    default: PassOn(code); break;
  }
}

void CDrawerContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  content_->SetWidth(GetInnerElement()->GetWidth());
}

void CDrawerContainer::OnHeightChanged() {
  CContainer::OnHeightChanged();
  content_->SetHeight(GetInnerElement()->GetHeight());
}
