// A control with two elements: the outer one, painted as a frame, and an inner one that holds and clips the content.
// A press can drag, resize or scroll the outer element.
#pragma once

#include "gui/core/control.h"
#include "gui/core/trackers.h"

// Which passes are painted is up to the outer element: DrawShadow, DrawOutline and DrawFilling.
struct FrameStyle {
  kit::Color fillColor = 0x80FFFFFF;
  kit::Color outlineColor = 0xFF404040;  // the one-pixel outline
  kit::Color shadowColor = kit::BLACK;
  int cornerRadius = 5;
  int inset = 10;  // from the outer element's edges; the shadow lies in this margin
};

class CFrameControl : public CControl {
 public:
  explicit CFrameControl(CElement& parent);

  // GetElement is the outer element.
  CElement* GetInnerElement() const { return inner_; }

  // The inner element lies this far inside the outer one on every side.
  int GetContentOffsetX() const { return contentOffsetX_; }
  int GetContentOffsetY() const { return contentOffsetY_; }
  void SetContentOffset(int x, int y);

  const FrameStyle& GetFrameStyle() const { return frame_; }
  void SetFrameStyle(const FrameStyle& style);
  // These repaint only when the colour changes.
  void SetFillColor(kit::Color color);
  void SetOutlineColor(kit::Color color);
  void SetCornerRadius(int radius) { frame_.cornerRadius = radius; }

  // A press starts the first of these gestures that is on.
  void SetDraggable(bool on) { draggable_ = on; }
  void SetResizable(bool on) { resizable_ = on; }
  void SetKinetic(bool on) { kinetic_ = on; }
  bool IsDraggable() const { return draggable_; }
  CDragTracker& GetDragTracker() { return dragTracker_; }
  CResizeTracker& GetResizeTracker() { return resizeTracker_; }
  CKineticScroller& GetKineticScroller() { return scroller_; }

  void Paint(CSurface& surface) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  // These size the inner element.
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr int DEFAULT_CONTENT_OFFSET = 30;

  CElement* inner_;
  int contentOffsetX_ = DEFAULT_CONTENT_OFFSET;
  int contentOffsetY_ = DEFAULT_CONTENT_OFFSET;
  FrameStyle frame_;
  bool draggable_ = false;
  bool resizable_ = false;
  bool kinetic_ = false;
  CDragTracker dragTracker_;
  CResizeTracker resizeTracker_;
  CKineticScroller scroller_{AXIS_BOTH};
};
