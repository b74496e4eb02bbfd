/*
 * Keeps a scrolling content element and its view in step. Size changes of the container go on to
 * both, and scrolling moves the content's position beneath the fixed inner element. Jumps halt
 * running motion first, while focus changes slide an item into view only if it sticks out.
 */
#include "gui/containers/list_container.h"

#include "gui/containers/layouts/axis_geometry.h"

CListContainer::CListContainer(CElement& parent, Axis scrollAxis)
    : CContainer(parent),
      scrollView_(GetInnerElement()->Add<CScrollView>(scrollAxis)),
      content_(scrollView_->GetElement()->AddElement()) {
  scrollView_->SetContent(content_);
}

void CListContainer::HaltScrolling() {
  StopScrolling();
  scrollView_->HaltFling();
}

void CListContainer::ResetListScroll() {
  HaltScrolling();
  // The layout is brought up to date before the content goes back to its origin.
  content_->Relayout();
  content_->SetPosition(0, 0);
}

void CListContainer::ScrollBy(int dy) {
  HaltScrolling();
  // A positive `dy` moves the content down, which brings earlier items into view.
  content_->SetY(content_->GetY() + dy);
}

void CListContainer::OnWidthChanged() {
  CContainer::OnWidthChanged();
  const int width = GetInnerElement()->GetWidth();
  // Content that sizes itself keeps its own width; otherwise it fills the view.
  if (!content_->GetAutoSizeWidth()) content_->SetWidth(width);
  scrollView_->GetElement()->SetWidth(width);
}

void CListContainer::OnHeightChanged() {
  CContainer::OnHeightChanged();
  const int height = GetInnerElement()->GetHeight();
  if (!content_->GetAutoSizeHeight()) content_->SetHeight(height);
  scrollView_->GetElement()->SetHeight(height);
}

int CListContainer::SpacingAlong(Axis axis) const { return ScaleAlong(axis, GetLayoutParameters().spacing); }

bool CListContainer::IsBeyondEdge(const CElement* item, Axis axis, ScrollEdge edge) const {
  if (!content_->Contains(item)) return false;
  // Both rectangles are in screen coordinates, so the scroll position is already counted. An item
  // flush with the edge is not beyond it.
  const kit::IntRect area = item->GetScreenRect();
  const kit::IntRect view = GetInnerElement()->GetScreenRect();
  if (axis == AXIS_HORIZONTAL) return edge == EDGE_LEADING ? area.left < view.left : area.right > view.right;
  return edge == EDGE_LEADING ? area.top < view.top : area.bottom > view.bottom;
}

void CListContainer::SlideTo(const CElement* item, Axis axis, ScrollEdge edge, int margin) {
  scrollView_->HaltFling();
  ScrollIntoView(content_, item, GetInnerElement(), margin, axis, edge);
}

void CListContainer::Reveal(const CElement* item, Axis axis, ScrollEdge edge, int margin) {
  if (IsBeyondEdge(item, axis, edge)) SlideTo(item, axis, edge, margin);
}

bool CListContainer::FocusEndOfOrder(Axis axis, ScrollEdge edge) {
  const bool toStart = edge == EDGE_LEADING;
  CElement* target = GetApplication().GetFocusItem(toStart ? FOCUS_FIRST_ENABLED : FOCUS_LAST_ENABLED);
  if (!target) return false;
  // Towards the start, the first child is revealed rather than the target, so that anything ahead
  // of the first enabled item shows too. A target outside the content gets the focus without any
  // scrolling.
  Reveal(toStart ? content_->GetFirstChild() : target, axis, edge, SpacingAlong(AXIS_HORIZONTAL));
  return GiveFocusTo(target);
}
