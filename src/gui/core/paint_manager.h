// Turns changes of elements into pixels on the display, in two steps a pass: rendering repaints the surfaces of the
// dirty elements, and compositing draws the tree into the dirty areas of the screen bitmap and copies just those.
#pragma once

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
  std::span<const kit::IntRect> GetDirtyAreas() const { return dirty_.Areas(); }

  void RequestRender(CElement* element);
  void InvalidateElement(const CElement* element) { InvalidateArea(element->GetVisibleArea()); }
  void InvalidateArea(const kit::IntRect& area);
  // A dirty element was left unpainted as nothing of it can be seen; the next change of the screen renders again.
  void DeferRender() { renderDeferred_ = true; }
  // For when something else has drawn on the display.
  void InvalidateScreen() { InvalidateArea(GetScreenRect()); }

  void OnAppEvent(AppEvent event, uint32_t parameter) override;

 private:
  void Render();
  void Composite();
  void DrawArea(const kit::IntRect& area);

  WeakElement screen_;
  WeakElement cursor_;
  WeakElement tooltip_;
  WeakElement keyFallback_;
  kit::Bitmap bitmap_;
  std::optional<kit::Canvas> canvas_;
  DirtyRegion dirty_;
  bool rendering_ = false;
  bool renderDeferred_ = false;
  bool blurred_ = false;
};

CPaintManager& GetPaintManager();
