// The tree node's keys, and how the focus travels through a tree.
#include <algorithm>

#include "gui/containers/tree_node_container/tree_node_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"

namespace {

template <typename T>
T* FindAncestor(const CElement* element) {
  for (element = element->GetParent(); element; element = element->GetParent()) {
    if (T* control = ControlOf<T>(element)) return control;
  }
  return nullptr;
}

}  // namespace

CVerticalListContainer* CTreeNodeContainer::FindListAncestor() const {
  return FindAncestor<CVerticalListContainer>(GetElement());
}

CTreeNodeContainer* CTreeNodeContainer::FindParentNode() const {
  return FindAncestor<CTreeNodeContainer>(GetElement());
}

CTreeNodeContainer* CTreeNodeContainer::FindNode(const CElement* start, Direction direction) {
  for (const CElement* element = start; element;
       element = direction == Direction::FORWARD ? element->GetNextSibling() : element->GetPrevSibling()) {
    CTreeNodeContainer* node = ControlOf<CTreeNodeContainer>(element);
    if (node && element->GetHeight() != 0 && !node->IsSuppressed()) return node;
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::PrevVisibleNode() const {
  CTreeNodeContainer* node = FindNode(GetElement()->GetPrevSibling(), Direction::BACKWARD);
  if (!node) return FindParentNode();
  while (node->ShowsChildren()) {
    CTreeNodeContainer* last = FindNode(node->box_->GetLastChild(), Direction::BACKWARD);
    if (!last) break;
    node = last;
  }
  return node;
}

CTreeNodeContainer* CTreeNodeContainer::NextVisibleNode() const {
  CTreeNodeContainer* next = ShowsChildren() ? FindNode(box_->GetFirstChild(), Direction::FORWARD) : nullptr;
  for (const CTreeNodeContainer* node = this; node && !next; node = node->FindParentNode()) {
    next = FindNode(node->GetElement()->GetNextSibling(), Direction::FORWARD);
  }
  return next;
}

CTreeNodeContainer* CTreeNodeContainer::FocusAdjacentNode(Direction direction) const {
  const CTreeNodeContainer* node = direction == Direction::FORWARD ? NextVisibleNode() : PrevVisibleNode();
  const WeakElement element = node ? node->GetElement() : nullptr;
  GiveFocusTo(element);
  return ControlOf<CTreeNodeContainer>(element);
}

// The focus steps on until it has dragged the list a view's height along, or to its end.
void CTreeNodeContainer::Page(Direction direction) {
  CVerticalListContainer* list = FindListAncestor();
  if (!list) return;
  const auto keepAlive = list->KeepAlive();
  const CElement* content = list->GetContentElement();
  const int view = list->GetInnerElement()->GetHeight();
  const int start = content->GetY();
  const bool down = direction == Direction::FORWARD;
  const int distance = std::min(down ? content->GetHeight() + start - view : -start, view);

  const CTreeNodeContainer* node = this;
  while (node && (down ? start - content->GetY() : content->GetY() - start) < distance) {
    node = node->FocusAdjacentNode(direction);
  }
}

bool CTreeNodeContainer::OnKey(ActionCode action) {
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
      if (!expandable_) return CContainer::OnKey(action);
      SetExpanded(action == ACTION_RIGHT);
      break;
    case ACTION_UP: FocusAdjacentNode(Direction::BACKWARD); break;
    case ACTION_DOWN: FocusAdjacentNode(Direction::FORWARD); break;
    case ACTION_PAGE_UP: Page(Direction::BACKWARD); break;
    case ACTION_PAGE_DOWN: Page(Direction::FORWARD); break;
    case ACTION_TAB: PassOn(NAV_TAB); break;
    case ACTION_ENTER: FireNodeClick(); break;
    default: return false;
  }
  return true;
}

void CTreeNodeContainer::OnFocusGained() {
  CContainer::OnFocusGained();
  RevealRow();
  GetElement()->MarkDirty();
}

void CTreeNodeContainer::OnFocusLost() {
  CContainer::OnFocusLost();
  GetElement()->MarkDirty();
}

void CTreeNodeContainer::RevealRow() {
  CVerticalListContainer* list = FindListAncestor();
  if (!list) return;
  const kit::IntRect view = list->GetInnerElement()->GetScreenRect();
  const int top = GetElement()->GetAbsoluteY();
  if (top + ROW_HEIGHT > view.bottom) {
    list->ScrollBy(view.bottom - ROW_HEIGHT - top);
  } else if (top < view.top) {
    list->ScrollBy(view.top - top);
  }
}

void CTreeNodeContainer::ReturnToTopIfFirst() {
  CVerticalListContainer* list = FindListAncestor();
  CElement* first = list ? list->GetContentElement()->GetFirstChild() : nullptr;
  while (first && !first->IsVisible()) first = first->GetNextSibling();
  if (first != GetElement()) return;

  first->OnFocusGained();
  // The focus itself has not moved, and must not be shown in two places.
  SetFocused(GetApplication().GetFocusItem(FOCUS_CURRENT) == first);
}

void CTreeNodeContainer::OnNotify(Notification code) {
  switch (code) {
    case NOTIFY_RELAYOUT: PassOnRelayout(); break;
    case NAV_UP: OnKey(ACTION_UP); break;
    case NAV_DOWN: OnKey(ACTION_DOWN); break;
    case NOTIFY_REVEAL_CURRENT:
    case NAV_TAB: PassOn(code); break;
    case NOTIFY_COLLAPSE_ALL:
    case NOTIFY_EXPAND_ALL:
      ReturnToTopIfFirst();
      SetExpanded(code == NOTIFY_EXPAND_ALL);
      break;
    case NOTIFY_FOCUS_GAINED: PassOnFocusGained(); break;
    default: break;
  }
}
