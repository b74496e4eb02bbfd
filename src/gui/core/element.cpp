// The element's life, its place in the tree, and its observers.
#include "gui/core/element.h"

#include <algorithm>

#include "gui/core/control.h"

CElement::CElement() = default;

CElement::~CElement() {
  SetBlurBehind(false);
  layout_ = nullptr;
  while (firstChild_) UnlinkChild(firstChild_)->SetParent(nullptr);
  SetListener(nullptr);
  while (watchers_) *watchers_ = nullptr;
}

CElement* CElement::AddElement() {
  CElement* child = AppendChild(MakeRef<CElement>());
  child->SetForegroundColor(foregroundColor_);
  return child;
}

CElement* CElement::AppendChild(Ref<CElement> child) {
  child->RemoveFromParent();
  LinkChild(child, nullptr);
  child->SetParent(this);
  child->InvalidateSubtree();
  return child;
}

void CElement::NotifyChildAdded(CElement* child) {
  if (layout_) layout_->OnChildAdded(*this, *child);
}

void CElement::RemoveChild(CElement* child) {
  if (!child || child->parent_ != this) return;

  child->InvalidateSubtree();
  for (CElement* ancestor = this; ancestor; ancestor = ancestor->parent_) {
    if (child->Contains(ancestor->activeChild_)) ancestor->activeChild_ = nullptr;
    if (child->Contains(ancestor->selectedChild_)) ancestor->selectedChild_ = nullptr;
  }
  const Ref<CElement> removed = UnlinkChild(child);
  child->SetParent(nullptr);
  if (layout_) {
    layout_->RemoveItem(child);
    layout_->OnChildRemoved(*this, *child);
  }
}

void CElement::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(this);
}

void CElement::LinkChild(Ref<CElement> child, CElement* before) {
  NoteGeometryChange();
  CElement*& backwardLink = before ? before->previousSibling_ : lastChild_;
  Ref<CElement>& forwardLink = backwardLink ? backwardLink->nextSibling_ : firstChild_;
  child->previousSibling_ = std::exchange(backwardLink, child.get());
  child->nextSibling_ = std::move(forwardLink);
  forwardLink = std::move(child);
}

Ref<CElement> CElement::UnlinkChild(CElement* child) {
  NoteGeometryChange();
  Ref<CElement> unlinked = child;
  CElement* previous = std::exchange(child->previousSibling_, nullptr);
  (child->nextSibling_ ? child->nextSibling_->previousSibling_ : lastChild_) = previous;
  (previous ? previous->nextSibling_ : firstChild_) = std::move(child->nextSibling_);
  return unlinked;
}

void CElement::SetParent(CElement* parent) {
  parent_ = parent;
  if (!parent) {
    // Most such elements are about to be destroyed, so their controls are not bothered with a move.
    originParent_ = nullptr;
    return;
  }
  if (renderPending_) FlagRenderPending();
  if (alignsBelow_) parent->FlagAligned();
  const bool takesChildOrigin = parent->childOriginParent_ && !originParent_ && !ignoreChildOrigin_;
  SetOriginParent(takesChildOrigin ? parent->childOriginParent_.Get() : parent);
}

// A layer that only catches the pointer shows the same whatever lies above or below it.
void CElement::MoveChildToTop(CElement* child) {
  if (child->parent_ != this || child == lastChild_) return;
  LinkChild(UnlinkChild(child), nullptr);
  child->InvalidateSubtreeIfShown();
}

void CElement::MoveChildToBottom(CElement* child) {
  if (child->parent_ != this || child == firstChild_) return;
  const Ref<CElement> unlinked = UnlinkChild(child);
  LinkChild(unlinked, firstChild_);
  child->InvalidateSubtreeIfShown();
}

void CElement::BringToFront() {
  if (parent_) parent_->MoveChildToTop(this);
  NotifyObservers(ELEMENT_EVENT_FRONT);
}

void CElement::SendToBack() {
  if (parent_) parent_->MoveChildToBottom(this);
}

void CElement::SetChildOrder(std::span<CElement* const> children) {
  CElement* following = nullptr;
  for (size_t index = children.size(); index-- > 0;) {
    CElement* child = children[index];
    if (!child || child->parent_ != this || child == following) continue;
    if (child->nextSibling_ != following) {
      LinkChild(UnlinkChild(child), following);
      child->InvalidateSubtree();
    }
    following = child;
  }
}

bool CElement::Contains(const CElement* element) const {
  while (element && element != this) element = element->parent_;
  return element != nullptr;
}

CElement* CElement::FindById(uintptr_t id) {
  if (id_ == id) return this;
  for (CElement* child : Children()) {
    if (CElement* found = child->FindById(id)) return found;
  }
  return nullptr;
}

void CElement::SetListener(Ref<CControl> control) {
  const Ref<CControl> previous = std::exchange(listener_, control);
  // A control that dies with the element may still use it in its destructor.
  if (previous && previous->ReferenceCount() > 1) previous->element_ = nullptr;
  if (control) control->element_ = this;
}

CPendingCallback* CElement::AddObserver(Ref<CPendingCallback> callback, ElementEventMask mask) {
  observers_.push_back({callback, mask});
  return callback;
}

void CElement::RemoveObserver(CPendingCallback* callback) {
  std::erase_if(observers_, [callback](const Observer& observer) { return observer.callback.get() == callback; });
}

void CElement::NotifyObservers(ElementEventMask mask) {
  for (const Observer& observer : observers_) {
    if ((observer.mask & mask) != 0) observer.callback->Trigger();
  }
}
