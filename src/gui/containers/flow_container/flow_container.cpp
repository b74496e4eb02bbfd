#include "gui/containers/flow_container/flow_container.h"

CFlowContainer::CFlowContainer(CElement& parent)
    : CContainer(parent), box_(GetInnerElement()->AddElement()), layout_(box_->SetLayout(MakeRef<CFlowLayout>())) {}

void CFlowContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  const LayoutParameters& parameters = GetLayoutParameters();
  layout_->SetSpacing({.marginX = ScaleX(parameters.startX),
                       .marginY = ScaleY(parameters.startY),
                       .gapX = ScaleX(parameters.gapX),
                       .gapY = ScaleY(parameters.gapY)});
  box_->Relayout();
}

void CFlowContainer::OnPointerUp(const PointerEvent& /*event*/) {
  layout_->Drop();
  GetApplication().ReorderFocusItemsAll(layout_->GetFocusOrder());
}

bool CFlowContainer::OnKey(ActionCode action) {
  CApplication& application = GetApplication();
  switch (action) {
    case ACTION_LEFT:
    case ACTION_UP: return GiveFocusTo(application.GetFocusItem(FOCUS_PREVIOUS_ENABLED));
    case ACTION_RIGHT:
    case ACTION_DOWN: return GiveFocusTo(application.GetFocusItem(FOCUS_NEXT_ENABLED));
    case ACTION_HOME: application.FocusFirstAll(); return true;
    case ACTION_END: return GiveFocusTo(application.GetFocusItem(FOCUS_LAST_ENABLED));
    default: return false;
  }
}

// Most widgets take the navigation keys themselves and send them up as notifications.
void CFlowContainer::OnNotify(Notification code) {
  switch (code) {
    case NAV_LEFT:
    case NAV_UP: OnKey(ACTION_LEFT); break;
    case NAV_RIGHT:
    case NAV_DOWN: OnKey(ACTION_RIGHT); break;
    case NAV_HOME: OnKey(ACTION_HOME); break;
    case NAV_END: OnKey(ACTION_END); break;
    default: CContainer::OnNotify(code); break;
  }
}

void CFlowContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  box_->SetWidth(GetInnerElement()->GetWidth());
}

void CFlowContainer::OnHeightChanged() {
  CContainer::OnHeightChanged();
  box_->SetHeight(GetInnerElement()->GetHeight());
}
