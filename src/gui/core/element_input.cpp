// How events travel through the tree, and the searches for the focus and the selection.
#include "gui/core/control.h"
#include "gui/core/element.h"

namespace {

using PointerHandler = void (CControl::*)(const PointerEvent&);

// The handler may remove the element, and must still find its control alive.
template <typename Result, typename... Parameters, typename... Arguments>
Result Deliver(CElement* element, Result (CControl::*handler)(Parameters...), const Arguments&... arguments) {
  if (!element || !element->GetListener()) return Result();
  const Ref<CElement> keepAlive(element);
  return (element->GetListener()->*handler)(arguments...);
}

void Bubble(CElement* element, PointerHandler handler, const PointerEvent& event) {
  Deliver(element->GetListener() ? element : element->GetListeningAncestor(), handler, event);
}

using Link = CElement* (CElement::*)() const;

CElement* FindFocusable(CElement* start, Link sibling, Link child) {
  for (CElement* element = start; element; element = (element->*sibling)()) {
    if (!element->IsVisible()) continue;
    if (element->GetListener() && element->IsFocusable() && element->IsFocusEnabled()) return element;
    if (CElement* found = FindFocusable(element->GetActiveChild(), sibling, child)) return found;
    if (CElement* found = FindFocusable((element->*child)(), sibling, child)) return found;
  }
  return nullptr;
}

}  // namespace

void CElement::OnPointerDown(const PointerEvent& event) { Bubble(this, &CControl::OnPointerDown, event); }
void CElement::OnPointerUp(const PointerEvent& event) { Bubble(this, &CControl::OnPointerUp, event); }
void CElement::OnPointerUpOutside(const PointerEvent& event) { Bubble(this, &CControl::OnPointerUpOutside, event); }
void CElement::OnPointerHover(const PointerEvent& event) { Bubble(this, &CControl::OnPointerHover, event); }
void CElement::OnPointerLeave(const PointerEvent& event) { Bubble(this, &CControl::OnPointerLeave, event); }

void CElement::OnClick(const PointerEvent& event) { Deliver(this, &CControl::OnClick, event); }
void CElement::OnPointerButton3(const PointerEvent& event) { Deliver(this, &CControl::OnPointerButton3, event); }
void CElement::OnPointerDrag(const PointerEvent& event) { Deliver(this, &CControl::OnPointerDrag, event); }
bool CElement::OnKey(ActionCode action) { return Deliver(this, &CControl::OnKey, action); }
void CElement::OnFocusGained() { Deliver(this, &CControl::OnFocusGained); }
void CElement::OnFocusLost() { Deliver(this, &CControl::OnFocusLost); }
void CElement::OnTimer(uint32_t parameter) { Deliver(this, &CControl::OnTimer, parameter); }
void CElement::Notify(Notification code) { Deliver(this, &CControl::OnNotify, code); }
void CElement::NotifyAncestor(Notification code) { Deliver(GetListeningAncestor(), &CControl::OnNotify, code); }

void CElement::BroadcastNotify(Notification code) {
  const Ref<CElement> keepAlive(this);
  Notify(code);
  // The receivers may reorder their siblings.
  std::vector<Ref<CElement>> children;
  for (CElement* child : Children()) children.emplace_back(child);
  for (CElement* child : children) {
    if (child->parent_ == this) child->BroadcastNotify(code);
  }
}

CElement* CElement::GetListeningAncestor() const {
  CElement* ancestor = parent_;
  while (ancestor && !ancestor->listener_) ancestor = ancestor->parent_;
  return ancestor;
}

// Anything but a descendant is ignored, as the chain of active children could then become a ring.
void CElement::SetActiveChild(CElement* descendant) {
  if (!descendant || Contains(descendant->parent_)) activeChild_ = descendant;
}

CElement* CElement::FindFocusableForward(CElement* start) {
  return FindFocusable(start, &CElement::GetNextSibling, &CElement::GetFirstChild);
}

CElement* CElement::FindFocusableBackward(CElement* start) {
  return FindFocusable(start, &CElement::GetPrevSibling, &CElement::GetLastChild);
}

void CElement::AdvanceSelection() {
  if (!selectionEnabled_) return;

  if (CElement* previous = selectedChild_) {
    selectedChild_ = nullptr;
    previous->selected_ = false;
    Deliver(previous, &CControl::OnSelectionChanged);
  }

  CElement* next = activeChild_;
  if (!next) return;
  while (next->activeChild_) next = next->activeChild_;
  selectedChild_ = next;
  next->selected_ = true;
  Deliver(next, &CControl::OnSelectionChanged);
}
