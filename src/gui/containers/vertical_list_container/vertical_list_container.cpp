#include "gui/containers/vertical_list_container/vertical_list_container.h"

#include <algorithm>

CVerticalListContainer::CVerticalListContainer(CElement& parent)
    : CListContainer(parent, AXIS_VERTICAL),
      layout_(GetContentElement()->SetLayout(MakeRef<CLinearLayout>(AXIS_VERTICAL))) {
  SetClassTag(CLASS_TAG);
  GetContentElement()->SetAutoSizeHeight(true);
}

void CVerticalListContainer::ApplyAttributes(AttributeList attributes) {
  CListContainer::ApplyAttributes(attributes);
  layout_->SetStartOffset(ScaleX(GetLayoutParameters().startOffset));
  layout_->SetSpacing(SpacingAlong(AXIS_HORIZONTAL));
  GetContentElement()->Relayout();
}

bool CVerticalListContainer::OnKey(ActionCode action) {
  switch (action) {
    case ACTION_UP: Step(Direction::BACKWARD); break;
    case ACTION_DOWN: Step(Direction::FORWARD); break;
    case ACTION_PAGE_UP: PageUp(); break;
    case ACTION_PAGE_DOWN: PageDown(); break;
    case ACTION_HOME: GiveFocusTo(ScrollToEnd(Direction::BACKWARD)); break;
    case ACTION_END: GiveFocusTo(ScrollToEnd(Direction::FORWARD)); break;
    case ACTION_SCROLL_TO_END: VisitLastItem(); break;
    default: return false;
  }
  return true;
}

void CVerticalListContainer::Step(Direction direction) {
  if (!GetCurrentItem()) return;
  CElement* target = FindNeighbour(direction);
  if (target && direction == Direction::FORWARD) {
    RevealBelow(target);
  } else if (target) {
    Reveal(target, AXIS_VERTICAL, EDGE_LEADING, SpacingAlong(AXIS_VERTICAL));
  } else {
    // Rows that cannot take the focus may follow, and must still be readable.
    target = ScrollToEnd(direction);
  }
  GiveFocusTo(target);
}

// The row that the view's top would cut once the target is in view goes out of it too, so that the list never
// starts with half a row. Where the content would run out first, it ends at the view's bottom as before.
CVerticalListContainer::Placement CVerticalListContainer::PlaceBelow(const CElement* target) {
  const int margin = SpacingAlong(AXIS_VERTICAL);
  const kit::IntRect view = GetInnerElement()->GetScreenRect();
  const CElement* content = GetContentElement();
  const int move = view.bottom - margin - target->GetScreenRect().bottom;
  const int lowest = std::min(view.Height() - content->GetHeight(), 0);
  bool cut = false;
  for (const CElement* row : content->Children()) {
    const kit::IntRect area = row->GetScreenRect();
    if (!row->IsVisible() || area.bottom + move <= view.top) continue;
    if (area.top + move < view.top) {
      cut = true;
      continue;
    }
    const int whole = view.top + margin - area.top;
    if (cut && whole <= move && content->GetY() + whole >= lowest && area.top <= target->GetScreenRect().top) {
      return {row, EDGE_LEADING};
    }
    break;
  }
  return {target, EDGE_TRAILING};
}

void CVerticalListContainer::RevealBelow(const CElement* target) {
  if (!IsBeyondEdge(target, AXIS_VERTICAL, EDGE_TRAILING)) return;
  const Placement placement = PlaceBelow(target);
  SlideTo(placement.row, AXIS_VERTICAL, placement.edge, SpacingAlong(AXIS_VERTICAL));
}

CElement* CVerticalListContainer::ScrollToEnd(Direction direction) {
  const bool forward = direction == Direction::FORWARD;
  const CElement* content = GetContentElement();
  CElement* row = forward ? content->GetLastChild() : content->GetFirstChild();
  while (row && !row->IsVisible()) row = forward ? row->GetPrevSibling() : row->GetNextSibling();
  if (!row) return nullptr;

  if (content->GetHeight() > GetInnerElement()->GetHeight()) {
    SlideTo(row, AXIS_VERTICAL, EdgeTowards(direction), SpacingAlong(AXIS_HORIZONTAL));
  }
  return forward ? CElement::FindFocusableBackward(row) : CElement::FindFocusableForward(row);
}

// The last item becomes the current one, while the focus stays where it is.
void CVerticalListContainer::VisitLastItem() {
  const WeakElement last = ScrollToEnd(Direction::FORWARD);
  if (!last || last == GetApplication().GetFocusItem(FOCUS_CURRENT)) return;
  last->OnFocusGained();
  if (last) last->OnFocusLost();
}

// Both page so that a row which the view's edge cuts is seen whole afterwards. One that fills the view never can be.
void CVerticalListContainer::PageUp() {
  const kit::IntRect view = GetElement()->GetScreenRect();
  const CElement* content = GetContentElement();
  const int room = -content->GetY();
  if (content->GetHeight() < view.Height() || room <= 0) return;

  int step = view.Height();
  for (const CElement* row : content->Children()) {
    const kit::IntRect area = row->GetScreenRect();
    if (!row->IsVisible() || area.bottom <= view.top) continue;
    if (area.top < view.top && area.bottom < view.bottom) step = view.bottom - area.bottom;
    break;
  }
  ScrollBy(std::min(step, room));
  FocusFirstInView();
}

void CVerticalListContainer::PageDown() {
  const kit::IntRect view = GetElement()->GetScreenRect();
  const CElement* content = GetContentElement();
  const int room = content->GetHeight() + content->GetY() - view.Height();
  if (content->GetHeight() < view.Height() || room <= 0) return;

  int step = view.Height();
  for (const CElement* row : content->Children()) {
    const kit::IntRect area = row->GetScreenRect();
    if (!row->IsVisible() || area.bottom <= view.bottom) continue;
    if (area.top > view.top && area.top <= view.bottom) step = area.top - view.top;
    break;
  }
  ScrollBy(-std::min(step, room));
  FocusFirstInView();
}

void CVerticalListContainer::FocusFirstInView() {
  const kit::IntRect view = GetElement()->GetScreenRect();
  for (CElement* row : GetContentElement()->Children()) {
    if (!row->IsVisible() || row->GetScreenRect().bottom <= view.top) continue;
    CElement* target = CElement::FindFocusableForward(row);
    if (!target || target->GetAbsoluteY() >= view.bottom) return;
    if (target->GetAbsoluteY() > view.top) {
      GiveFocusTo(target);
      return;
    }
  }
}

// A row below the view lands where stepping down to it would have put it, so that a page shown again, whose
// scroll was lost, looks as it did when it was left.
void CVerticalListContainer::RevealCurrentFocus() {
  for (const ScrollEdge edge : {EDGE_TRAILING, EDGE_LEADING}) {
    const CElement* current = GetApplication().GetCurrentFocusElement();
    if (!IsBeyondEdge(current, AXIS_VERTICAL, edge)) continue;
    const Placement placement = edge == EDGE_TRAILING ? PlaceBelow(current) : Placement{current, edge};
    GetScrollView()->HaltFling();
    SnapIntoView(GetContentElement(), placement.row, GetInnerElement(), SpacingAlong(AXIS_VERTICAL), placement.edge);
    return;
  }
}

void CVerticalListContainer::OnNotify(Notification code) {
  switch (code) {
    case NOTIFY_RELAYOUT:
      PassOnRelayout();
      GetElement()->MarkDirty();
      break;
    case NAV_UP: OnKey(ACTION_UP); break;
    case NAV_DOWN: OnKey(ACTION_DOWN); break;
    case NAV_PAGE_UP: OnKey(ACTION_PAGE_UP); break;
    case NAV_PAGE_DOWN: OnKey(ACTION_PAGE_DOWN); break;
    case NAV_HOME: OnKey(ACTION_HOME); break;
    case NAV_END: OnKey(ACTION_END); break;
    case NOTIFY_REVEAL_CURRENT: RevealCurrentFocus(); break;
    case NOTIFY_FOCUS_GAINED:
      PassOnFocusGained();
      GetElement()->AdvanceSelection();
      break;
    case NOTIFY_FOCUS_LOST: break;
    default: PassOn(code); break;
  }
}
