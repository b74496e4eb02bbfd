// Turns changes of elements into pixels on the display, in two steps a pass: rendering repaints the surfaces of the
// dirty elements, and compositing draws the tree into the dirty areas of the screen bitmap and copies just those.
#pragma once

#include <array>
#include <optional>

#include "gui/core/dirty_region.h"
#include "gui/core/element.h"
#include "gui/core/listeners.h"
#include "kit/canvas.h"

class CPaintManager final : public CAppEventHandler {
 public:
  CPaintManager();

  // Allocates a screen bitmap of the element's size; false when the pool has no room for it.
  bool AttachScreen(CElement* screen, CElement* cursor, CElement* tooltip);
  void DetachScreen();

  CElement* GetScreenElement() const { return screen_; }
  CElement* GetCursorElement() const { return cursor_; }
  CElement* GetTooltipElement() const { return tooltip_; }
  // Takes the keys while nothing has the focus: the element of the page that is showing.
  CElement* GetKeyFallbackElement() const { return keyFallback_; }
  void SetKeyFallbackElement(CElement* element) { keyFallback_ = element; }

  kit::IntRect GetScreenRect() const { return bitmap_.Bounds(); }
  // What the display shows, as of the last composite.
  const kit::Bitmap& GetScreenBitmap() const { return bitmap_; }
  // What the next composite draws.
  std::span<const kit::IntRect> GetDirtyAreas() {
    InvalidateHeldAreas();
    return dirty_.Areas();
  }

  void RequestRender(CElement* element);
  void InvalidateElement(const CElement* element) { InvalidateArea(element->GetVisibleArea()); }
  void InvalidateArea(const kit::IntRect& area);
  // Whether the next composite draws all of the area already. Held areas are not counted.
  bool IsAreaDirty(const kit::IntRect& area) const { return dirty_.Covers(area); }
  // A dirty element was left unpainted as nothing of it can be seen; the next change of the screen renders again.
  void DeferRender() { renderDeferred_ = true; }
  // For when something else has drawn on the display.
  void InvalidateScreen() { InvalidateArea(GetScreenRect()); }
  // Keeps the area where an element's subtree shows now, before its place or visibility changes, instead of
  // invalidating at once. At the next render or composite, that area and the one where it shows then are invalidated,
  // but not when the subtree lies where it lay and nothing else in it changed. False when no more can be held.
  bool HoldArea(CElement* element);
  void MarkHeldAreaChanged(const CElement* element);

  void OnAppEvent(AppEvent event, uint32_t parameter) override;

 private:
  struct HeldArea {
    WeakElement element;
    kit::IntRect whole;  // unclipped, so that a move within a clip counts
    kit::IntRect shown;
    bool changed = false;
  };
  static constexpr size_t HELD_AREAS = 32;

  void Render();
  void Composite();
  void InvalidateHeldAreas();
  void DrawArea(const kit::IntRect& area);

  WeakElement screen_;
  WeakElement cursor_;
  WeakElement tooltip_;
  WeakElement keyFallback_;
  kit::Bitmap bitmap_;
  std::optional<kit::Canvas> canvas_;
  DirtyRegion dirty_;
  std::array<HeldArea, HELD_AREAS> held_;
  size_t heldCount_ = 0;
  bool rendering_ = false;
  bool renderDeferred_ = false;
  bool blurred_ = false;
};

CPaintManager& GetPaintManager();
