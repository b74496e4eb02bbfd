/*
 * Paints the outer element as shadow, outline and filling, keeps the inner element inset from it,
 * and hands a press to one gesture tracker or else to the base control. Press and release test the
 * gesture flags in the same order, so that a begun gesture is ended by the tracker that began it.
 */
#include "gui/core/frame_control.h"

namespace {

// The shadow fades out this far before the element's edge.
constexpr int SHADOW_CLEARANCE = 2;

}  // namespace

// The base is constructed first, as the inner element is added to the element it supplies.
CFrameControl::CFrameControl(CElement& parent) : CControl(parent), inner_(GetElement()->AddElement()) {
  dragTracker_.SetTarget(GetElement());
  resizeTracker_.SetTarget(GetElement());
  scroller_.SetTarget(GetElement());
  inner_->SetClipChildren(true);
  inner_->SetPosition(contentOffsetX_, contentOffsetY_);
}

void CFrameControl::SetContentOffset(int x, int y) {
  contentOffsetX_ = x;
  contentOffsetY_ = y;
  inner_->SetPosition(x, y);
}

void CFrameControl::SetFrameStyle(const FrameStyle& style) {
  frame_ = style;
  GetElement()->MarkDirty();
}

void CFrameControl::SetFillColor(kit::Color color) {
  if (std::exchange(frame_.fillColor, color) != color) GetElement()->MarkDirty();
}

void CFrameControl::SetOutlineColor(kit::Color color) {
  if (std::exchange(frame_.outlineColor, color) != color) GetElement()->MarkDirty();
}

void CFrameControl::Paint(CSurface& surface) {
  // With the default inset of 10, a 100 by 60 surface leaves a frame from (10, 10) to (90, 50).
  // One too small for its inset paints nothing.
  const kit::Rect frame = kit::ToRect(kit::IntRect{0, 0, surface.Width(), surface.Height()}.Grown(-frame_.inset));
  if (frame.IsEmpty()) return;

  const auto radius = static_cast<float>(frame_.cornerRadius);
  const auto pass = [&](bool wanted, kit::Paint paint) {
    if (!wanted || kit::AlphaOf(paint.color) == 0) return;
    paint.antiAlias = true;
    // A stroke along the edge itself would be smeared over two rows of pixels at half strength.
    const float offset = paint.style == kit::PaintStyle::Fill ? 0 : frame_.inset > 0 ? 0.5f : -0.5f;
    // The radius shifts with the edge so that the corners stay concentric: radius 5 becomes 5.5
    // for an outline outside the frame, or 4.5 inside it when there is no margin. Square corners
    // stay square.
    surface.GetCanvas().DrawRoundRect(frame.Grown(offset), radius > 0 ? radius + offset : 0, paint);
  };
  const CElement* outer = GetElement();
  // An inset of 10 gives a blur radius of 8; an inset of 2 or less leaves no room, and the shadow
  // is skipped.
  const kit::Blur shadow{static_cast<float>(frame_.inset - SHADOW_CLEARANCE), kit::BlurStyle::Outer};
  pass(outer->GetDrawShadow() && shadow.radius > 0, {.color = frame_.shadowColor, .blur = shadow});
  pass(outer->GetDrawOutline(), {.color = frame_.outlineColor, .style = kit::PaintStyle::Stroke, .strokeWidth = 1});
  pass(outer->GetDrawFilling(), {.color = frame_.fillColor});
}

void CFrameControl::OnPointerDown(const PointerEvent& event) {
  if (draggable_) {
    GetElement()->BringToFront();
    dragTracker_.BeginDrag();
  } else if (resizable_) {
    resizeTracker_.BeginResize();
  } else if (kinetic_) {
    scroller_.StopFling();
  } else {
    CControl::OnPointerDown(event);
  }
}

void CFrameControl::OnPointerUp(const PointerEvent& event) {
  // The owner may have cleared the flag since the press.
  if (draggable_ || dragTracker_.IsActive()) {
    dragTracker_.EndDrag();
    // The base control hears of a release that ends a drag, but not of one that ends a resize or
    // starts a fling.
    CControl::OnPointerUp(event);
  } else if (resizable_) {
    resizeTracker_.EndResize();
  } else if (kinetic_) {
    scroller_.Fling();
  } else {
    CControl::OnPointerUp(event);
  }
}

// The offset counts on both sides: an outer width of 400 with an offset of 30 gives the content
// 340.
void CFrameControl::OnWidthChanged() { inner_->SetWidth(GetElement()->GetWidth() - 2 * contentOffsetX_); }

void CFrameControl::OnHeightChanged() { inner_->SetHeight(GetElement()->GetHeight() - 2 * contentOffsetY_); }
