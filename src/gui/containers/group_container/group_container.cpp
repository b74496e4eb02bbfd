#include "gui/containers/group_container/group_container.h"

#include <algorithm>

#include "gui/containers/layouts/axis_geometry.h"

namespace {

constexpr int HIGHLIGHT_INSET = 3;  // at the top and the bottom
constexpr uint32_t FOCUS_LEFT_GROUP = 3;

}  // namespace

CGroupContainer::CGroupContainer(CElement& parent)
    : CContainer(parent),
      highlight_(GetInnerElement()->AddElement()),
      content_(GetInnerElement()->AddElement()),
      layout_(content_->SetLayout(MakeRef<CColumnLayout>())) {
  SetClassTag(CLASS_TAG);
  GetInnerElement()->SetClipChildren(false);
  highlight_->SetY(HIGHLIGHT_INSET);
}

void CGroupContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    if (attribute.id == ATTR_LAYOUT_MODE) mode_ = attribute.Int();
    if (attribute.id == ATTR_CLICK_TO_CONTROL) clickToControl_ = attribute.Flag();
  }

  const LayoutParameters& parameters = GetLayoutParameters();
  layout_->SetStartX(ScaleX(parameters.startX));
  layout_->SetStartY(ScaleY(parameters.startY));
  layout_->SetHorizontalGap(ScaleX(parameters.gapX));
  layout_->SetVerticalGap(ScaleY(parameters.gapY));
  layout_->SetMode(mode_ == GROUP_BUTTON_ROW ? PACK_FROM_BOTTOM_RIGHT : PACK_FROM_TOP_LEFT);
  content_->Relayout();

  content_->SetAutoSizeHeight(GetElement()->GetAutoSizeHeight());
  if (content_->GetAutoSizeHeight() && !heightWatch_) {
    heightWatch_ = Observe(content_, ELEMENT_EVENT_RELAYOUT, [this] { FitWithSiblings(); });
  }
  OnHeightChanged();
}

void CGroupContainer::OnYChanged() {
  MoveAlong(AXIS_VERTICAL, highlight_, GetInnerElement()->GetY() + HIGHLIGHT_INSET);
}

void CGroupContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  content_->SetWidth(GetInnerElement()->GetWidth());
  highlight_->SetWidth(GetInnerElement()->GetWidth());
}

void CGroupContainer::OnHeightChanged() {
  CElement* inner = GetInnerElement();
  if (!content_->GetAutoSizeHeight()) {
    CContainer::OnHeightChanged();
    content_->SetHeight(inner->GetHeight());
  } else if (IsHeightStale()) {
    fittedHeight_ = layout_->GetContentHeight();
    const int height = std::max(fittedHeight_, 0);
    inner->SetHeight(height);
    content_->SetHeight(height);
  }
  ResizeAlong(AXIS_VERTICAL, highlight_, std::max(inner->GetHeight() - 2 * HIGHLIGHT_INSET, 0));
}

bool CGroupContainer::IsHeightStale() const {
  return content_->GetAutoSizeHeight() && fittedHeight_ != layout_->GetContentHeight();
}

// The rows of a new page all need fitting in the same pass. One by one, each would move all the rows below it.
void CGroupContainer::FitWithSiblings() {
  CElement* parent = GetElement()->GetParent();
  if (!parent || !IsHeightStale()) return;
  const DeferredLayout deferred(parent);
  for (const CElement* sibling : parent->Children()) {
    CGroupContainer* group = ControlOf<CGroupContainer>(sibling);
    if (group && group->IsHeightStale()) group->OnHeightChanged();
  }
}

void CGroupContainer::OnClick(const PointerEvent& event) {
  CElement* control = clickToControl_ ? FindFromFarEnd(Direction::FORWARD) : nullptr;
  if (!control) return CContainer::OnClick(event);
  // As a click on the control itself: the focus first, then the click.
  const Ref<CElement> keepAlive(control);
  if (control != GetApplication().GetFocusItem(FOCUS_CURRENT)) GiveFocusTo(control);
  control->OnClick(event);
}

void CGroupContainer::OnNotify(Notification code) {
  const kit::Color focusColor = AppearanceOf(LOOK_FOCUSED).backgroundColor;
  const kit::Color hoverColor = AppearanceOf(LOOK_HOVER).backgroundColor;
  switch (code) {
    case NOTIFY_RELAYOUT: PassOnRelayout(); break;
    case NAV_LEFT: Navigate(code, Direction::BACKWARD, mode_ != GROUP_PLAIN); break;
    case NAV_RIGHT: Navigate(code, Direction::FORWARD, mode_ != GROUP_PLAIN); break;
    case NAV_TAB: Navigate(code, Direction::FORWARD, mode_ == GROUP_KEEPS_TAB); break;
    case NOTIFY_FOCUS_GAINED: OnChildFocusGained(); break;
    case NOTIFY_FOCUS_LOST: OnChildFocusLost(); break;
    case NOTIFY_POINTER_ENTER:
      SetHovered(true);
      Highlight(IsFocused() || hoverColor == 0 ? focusColor : hoverColor);
      break;
    case NOTIFY_POINTER_LEAVE:
      SetHovered(false);
      if (!IsFocused()) RemoveHighlight();
      break;
    default: PassOn(code); break;
  }
}

void CGroupContainer::Navigate(Notification code, Direction direction, bool staysInside) {
  staysInside ? FocusNeighbourWrapping(direction) : PassOn(code);
}

void CGroupContainer::OnChildFocusGained() {
  // Before anyone is told: a callback that moves the focus on must have the last word on the look.
  SetFocused(true);
  Highlight(AppearanceOf(LOOK_FOCUSED).backgroundColor);
  PassOnFocusGained();
  SendEvent(EVENT_GROUP_FOCUS);
}

void CGroupContainer::OnChildFocusLost() {
  SetFocused(false);
  RemoveHighlight();
  PassOn(NOTIFY_FOCUS_LOST);
  SendEvent(EVENT_GROUP_FOCUS, FOCUS_LEFT_GROUP);
}

// The focused picture, where there is one, takes the place of the strip.
void CGroupContainer::Highlight(kit::Color color) {
  if (!AppearanceOf(LOOK_FOCUSED).image.ShowOn(GetElement()) && color != 0) highlight_->SetBackgroundColor(color);
}

void CGroupContainer::RemoveHighlight() {
  if (AppearanceOf(LOOK_FOCUSED).image.IsSet()) GetElement()->SetDrawImage(false);
  highlight_->SetBackgroundColor(kit::TRANSPARENT);
}
