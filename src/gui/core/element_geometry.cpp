// The element's position and size, and what follows from a change of them: alignment, auto-sizing and layout.
#include <algorithm>

#include "gui/core/control.h"
#include "gui/core/element.h"
#include "gui/core/paint_manager.h"

namespace {

// Sizes can feed back on each other (a centred child in an auto-sized parent). Sound designs settle well within these
// bounds; the others must not overflow the stack.
constexpr int MAX_LAYOUT_ROUNDS = 4;
constexpr int MAX_AUTO_SIZE_DEPTH = 12;

int AlignedPosition(Alignment alignment, int margin, int size, int parentSize) {
  switch (alignment) {
    case ALIGN_CENTER: return (parentSize - size) / 2;
    case ALIGN_END: return parentSize - margin - size;
    default: return margin;
  }
}

// How far the span from `start` to `end` must move to lie inside the other; its start matters most.
int ShiftInside(int start, int end, int outerStart, int outerEnd) {
  if (start < outerStart) return outerStart - start;
  return end > outerEnd ? outerEnd - end : 0;
}

}  // namespace

void CElement::SetX(int x) {
  const bool changed = x != x_;
  MoveTo(x, y_);
  NotifyObservers(ELEMENT_EVENT_X);
  if (listener_) listener_->OnXChanged();
  if (changed) TellParent(Change::POSITION);
}

void CElement::SetY(int y) {
  const bool changed = y != y_;
  MoveTo(x_, y);
  NotifyObservers(ELEMENT_EVENT_Y);
  if (listener_) listener_->OnYChanged();
  if (changed) TellParent(Change::POSITION);
}

void CElement::SetWidth(int width) { Resize(width, height_, ELEMENT_EVENT_WIDTH); }

void CElement::SetHeight(int height) { Resize(width_, height, ELEMENT_EVENT_HEIGHT); }

void CElement::SetPosition(int x, int y) {
  SetX(x);
  SetY(y);
}

void CElement::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void CElement::SetBounds(int x, int y, int width, int height) {
  SetPosition(x, y);
  SetSize(width, height);
}

void CElement::SetOriginParent(CElement* origin) {
  originParent_ = origin;
  if (origin && origin != parent_) origin->isOriginOfOthers_ = true;
  MarkDirty();
  SetPosition(x_, y_);
}

void CElement::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  const CElement* origin = originParent_;
  if (absoluteX_ == x + (origin ? origin->absoluteX_ : 0) && absoluteY_ == y + (origin ? origin->absoluteY_ : 0)) {
    Invalidate();
    return;
  }

  // Elements that move with this one may be anywhere in the tree.
  CElement* moved = this;
  while (isOriginOfOthers_ && moved->parent_) moved = moved->parent_;
  // A page that was just shown, and now goes to where its slide starts, has its area held already.
  const bool held = moved->areaHeld_;
  if (held && moved->parent_) moved->parent_->InvalidateAncestorCaches();
  if (!held) moved->InvalidateSubtree();
  UpdateAbsolutePosition();
  if (moved != this) moved->UpdateAbsolutePosition();
  if (!held) moved->InvalidateSubtree();
}

void CElement::UpdateAbsolutePosition() {
  const int x = x_ + (originParent_ ? originParent_->absoluteX_ : 0);
  const int y = y_ + (originParent_ ? originParent_->absoluteY_ : 0);
  const bool moved = x != absoluteX_ || y != absoluteY_;
  absoluteX_ = x;
  absoluteY_ = y;
  if (moved) NoteGeometryChange();
  if (dirty_ && !IsCulled()) {
    MarkDirty();
  } else if (subtreeHasSurfaces_) {
    FlagRenderPending();  // what moved out of sight gives its pixels back at the next render
  }
  for (CElement* child : Children()) child->UpdateAbsolutePosition();
}

void CElement::Resize(int width, int height, ElementEventMask event) {
  const bool changed = width != width_ || height != height_;
  if (changed) {
    InvalidateSubtree();
    width_ = width;
    height_ = height;
    InvalidateSubtree();
    cacheValid_ = false;
  } else {
    Invalidate();
  }
  if (changed || keepContent_) surface_.reset();

  // A layout that sets a size to what it is must not be run again for that.
  if (changed || !layingOut_) Relayout();
  if (parent_ && (changed || !parent_->layingOut_)) parent_->RunLayout();

  ApplyAlignment();
  MarkDirty();
  NotifyObservers(event);
  if (listener_) event == ELEMENT_EVENT_WIDTH ? listener_->OnWidthChanged() : listener_->OnHeightChanged();
  if (changed) TellParent(Change::SIZE);
  if (keepInsideClip_) KeepInsideClipAncestor();
}

void CElement::TellParent(Change change) {
  if (parent_) parent_->OnChildGeometryChanged(change, !layoutExempt_);
}

void CElement::OnChildGeometryChanged(Change change, bool relayout) {
  AutoSize();
  if (!relayout) return;
  if (layingOut_ && change == Change::POSITION) {
    NotifyObservers(ELEMENT_EVENT_RELAYOUT);
  } else {
    RunLayout();
  }
}

bool CElement::IsOnScreen() const { return GetScreenRect().Intersects(GetPaintManager().GetScreenRect()); }

CElement* CElement::HitTest(int screenX, int screenY, HitMode mode) {
  if (!visible_) return nullptr;
  const bool inside = ContainsPoint(screenX, screenY);
  if (clipChildren_ && !inside) return nullptr;

  for (CElement* child = lastChild_; child; child = child->previousSibling_) {
    CElement* hit = child->HitTest(screenX, screenY, mode);
    if (hit && (mode == HitMode::ANY_ELEMENT || hit->acceptsPointer_)) return hit;
  }
  return inside ? this : nullptr;
}

void CElement::SetHAlign(Alignment alignment) {
  hAlign_ = alignment;
  if (alignment < ALIGN_NONE) FlagAligned();
  ApplyAlignment();
  MarkDirty();
}

void CElement::SetVAlign(Alignment alignment) {
  vAlign_ = alignment;
  if (alignment < ALIGN_NONE) FlagAligned();
  ApplyAlignment();
  MarkDirty();
}

void CElement::ApplyAlignment() {
  if (parent_ && hAlign_ < ALIGN_NONE) SetX(AlignedPosition(hAlign_, marginX_, width_, parent_->width_));
  if (parent_ && vAlign_ < ALIGN_NONE) SetY(AlignedPosition(vAlign_, marginY_, height_, parent_->height_));
  // Rows of a long list that align nothing are not visited each time the list grows.
  for (CElement* child : Children()) {
    if (child->alignsBelow_) child->ApplyAlignment();
  }
}

void CElement::FlagAligned() {
  for (CElement* element = this; element && !element->alignsBelow_; element = element->parent_) {
    element->alignsBelow_ = true;
  }
}

void CElement::AutoSize() {
  if (!autoSizeBoth_ && !autoSizeWidth_ && !autoSizeHeight_) return;
  if (layingOut_ || layoutDeferrals_ > 0) {
    autoSizeWanted_ = true;
  } else {
    FitToChildren();
  }
}

void CElement::FitToChildren() {
  if (autoSizeDepth_ == MAX_AUTO_SIZE_DEPTH) return;

  int right = 0;
  int bottom = 0;
  for (const CElement* child : Children()) {
    if (!child->visible_) continue;
    right = std::max(right, child->x_ + child->width_);
    bottom = std::max(bottom, child->y_ + child->height_);
  }
  ++autoSizeDepth_;
  if (right != width_ && (autoSizeBoth_ || autoSizeWidth_)) SetWidth(right + autoWidthPadding1_ + autoWidthPadding2_);
  if (bottom != height_ && (autoSizeBoth_ || autoSizeHeight_)) SetHeight(bottom);
  --autoSizeDepth_;
}

CElement* CElement::GetClipAncestor() const {
  for (CElement* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (ancestor->clipChildren_) return ancestor;
  }
  return GetPaintManager().GetScreenElement();
}

void CElement::KeepInsideClipAncestor() {
  const CElement* ancestor = GetClipAncestor();
  if (!ancestor) return;
  const kit::IntRect own = GetScreenRect();
  const kit::IntRect clip = ancestor->GetScreenRect();
  const int dx = ShiftInside(own.left, own.right, clip.left, clip.right);
  const int dy = ShiftInside(own.top, own.bottom, clip.top, clip.bottom);
  if (dx != 0 || dy != 0) SetPosition(x_ + dx, y_ + dy);
}

void CElement::AdoptLayout(CLayout* layout) {
  if (!layout) return;
  layout_ = layout;
  Relayout();
}

void CElement::Relayout() {
  if (!layout_) return;
  relayoutWanted_ = true;
  if (layingOut_ || layoutDeferrals_ > 0) return;

  const Ref<CLayout> layout = layout_;
  layingOut_ = true;
  for (int round = 0; round < MAX_LAYOUT_ROUNDS && (relayoutWanted_ || autoSizeWanted_); ++round) {
    if (std::exchange(relayoutWanted_, false)) layout->Relayout(*this);
    if (std::exchange(autoSizeWanted_, false)) FitToChildren();
  }
  layingOut_ = relayoutWanted_ = autoSizeWanted_ = false;
}

void CElement::RunLayout() {
  Relayout();
  NotifyObservers(ELEMENT_EVENT_RELAYOUT);
}

void CElement::RunDeferredLayout() {
  if (relayoutWanted_) RunLayout();
  if (std::exchange(autoSizeWanted_, false)) AutoSize();
}
