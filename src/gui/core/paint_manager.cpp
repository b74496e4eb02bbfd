#include "gui/core/paint_manager.h"

#include <array>

#include "gui/core/application.h"
#include "gui/core/screen_buffer.h"

namespace {

// A page or dialog over another hides it behind a panel, but its shade lets the edges show, so the area that they
// invalidate together is covered by no single element. Drawn apart, the covered part starts at the panel and skips
// all beneath it. Only the elements this near the top of the tree are searched, and only a part that is a good share
// of the area is worth the walks through the tree for the parts around it.
constexpr int COVER_SEARCH_DEPTH = 3;
constexpr int64_t SMALLEST_SHARE = 8;

int64_t PixelsOf(const kit::IntRect& area) { return int64_t{area.Width()} * area.Height(); }

// The largest part of `area`, short of all of it, that one element fills opaque by itself. An element that covers all
// of the area is what drawing it whole starts at already, and the one to gain from is above it.
kit::IntRect LargestCoveredPart(const CElement& element, const kit::IntRect& area, int depth) {
  kit::IntRect best;
  for (const CElement* child : element.Children()) {
    const kit::IntRect part = child->IsVisible() ? child->GetScreenRect().Intersection(area) : kit::IntRect{};
    if (part.IsEmpty()) continue;
    kit::IntRect found = part != area && child->Covers(part) ? part : kit::IntRect{};
    if (found.IsEmpty() && depth > 1) found = LargestCoveredPart(*child, area, depth - 1);
    if (PixelsOf(found) > PixelsOf(best)) best = found;
  }
  return best;
}

// The covered part first, then the bands above and below it and the pieces at either side: together, the area.
std::array<kit::IntRect, 5> SplitAround(const kit::IntRect& area, const kit::IntRect& part) {
  return {part,
          {area.left, area.top, area.right, part.top},
          {area.left, part.bottom, area.right, area.bottom},
          {area.left, part.top, part.left, part.bottom},
          {part.right, part.top, area.right, part.bottom}};
}

}  // namespace

CPaintManager& GetPaintManager() {
  static auto* const manager = new CPaintManager;
  return *manager;
}

CPaintManager::CPaintManager() {
  GetApplication().AddAppEventHandler(this, APP_EVENT_RENDER);
  GetApplication().AddAppEventHandler(this, APP_EVENT_COMPOSITE);
}

bool CPaintManager::AttachScreen(CElement* screen, CElement* cursor, CElement* tooltip) {
  DetachScreen();
  // The whole screen is drawn at the first composite, before anything reads it, so it need not be cleared first.
  bitmap_ = kit::Bitmap::Unfilled(screen->GetWidth(), screen->GetHeight());
  if (bitmap_.IsEmpty()) return false;

  canvas_.emplace(bitmap_);
  kit::KeepFreedPixels(true);
  screen_ = screen;
  cursor_ = cursor;
  tooltip_ = tooltip;
  screen->FlagRenderPendingSubtree();
  RequestRender(screen);
  InvalidateScreen();
  return true;
}

void CPaintManager::DetachScreen() {
  InvalidateHeldAreas();
  screen_ = cursor_ = tooltip_ = keyFallback_ = nullptr;
  canvas_.reset();
  bitmap_ = {};
  dirty_.Clear();
  kit::KeepFreedPixels(false);
}

void CPaintManager::RequestRender(CElement* element) {
  element->MarkContentDirty();
  if (!rendering_) GetApplication().RequestAppEvent(APP_EVENT_RENDER);
}

void CPaintManager::InvalidateArea(const kit::IntRect& area) {
  if (!area.Intersects(GetScreenRect())) return;
  dirty_.Add(area, GetScreenRect());
  GetApplication().RequestAppEvent(APP_EVENT_COMPOSITE);
  // What moved may have brought a deferred element into sight.
  if (renderDeferred_ && !rendering_) GetApplication().RequestAppEvent(APP_EVENT_RENDER);
}

bool CPaintManager::HoldArea(CElement* element) {
  if (heldCount_ == HELD_AREAS || !screen_) return false;
  held_[heldCount_++] = {element, element->GetWholeSubtreeArea(), element->GetShownSubtreeArea(), false};
  element->SetAreaHeld(true);
  GetApplication().RequestAppEvent(APP_EVENT_COMPOSITE);
  if (renderDeferred_ && !rendering_) GetApplication().RequestAppEvent(APP_EVENT_RENDER);
  return true;
}

void CPaintManager::MarkHeldAreaChanged(const CElement* element) {
  for (size_t index = 0; index < heldCount_; ++index) {
    if (held_[index].element == element) held_[index].changed = true;
  }
}

void CPaintManager::InvalidateHeldAreas() {
  for (HeldArea& held : std::span(held_).first(heldCount_)) {
    CElement* element = held.element;
    const kit::IntRect shown = element ? element->GetShownSubtreeArea() : kit::IntRect{};
    const kit::IntRect whole = element ? element->GetWholeSubtreeArea() : kit::IntRect{};
    if (element) element->SetAreaHeld(false);
    if (held.changed || shown != held.shown || whole != held.whole) {
      dirty_.Add(held.shown, GetScreenRect());
      dirty_.Add(shown, GetScreenRect());
      if (renderDeferred_ && !rendering_) GetApplication().RequestAppEvent(APP_EVENT_RENDER);
    }
    held.element = nullptr;
  }
  heldCount_ = 0;
}

void CPaintManager::OnAppEvent(AppEvent event, uint32_t /*parameter*/) {
  if (!screen_) return;
  if (event == APP_EVENT_RENDER) Render();
  if (event == APP_EVENT_COMPOSITE) Composite();
}

void CPaintManager::Render() {
  rendering_ = true;
  renderDeferred_ = false;
  InvalidateHeldAreas();
  screen_->Render(GetScreenRect());
  rendering_ = false;
}

void CPaintManager::Composite() {
  InvalidateHeldAreas();
  // A blur takes in all that lies beneath it, and its going away uncovers as much.
  const bool blurs = screen_->ShowsBlurBehind();
  if (std::exchange(blurred_, blurs) || blurs) dirty_.Add(GetScreenRect(), GetScreenRect());
  CElement::BeginComposite();

  for (const kit::IntRect& area : dirty_.Areas()) {
    // A blur reads what lies beneath it across the whole screen, so the area is drawn in one piece.
    const kit::IntRect covered = blurs ? kit::IntRect{} : LargestCoveredPart(*screen_, area, COVER_SEARCH_DEPTH);
    if (PixelsOf(covered) * SMALLEST_SHARE < PixelsOf(area)) {
      DrawArea(area);
      continue;
    }
    for (const kit::IntRect& piece : SplitAround(area, covered)) {
      if (!piece.IsEmpty()) DrawArea(piece);
    }
  }
  GetScreenBuffer().BlitRects(dirty_.Areas(), bitmap_);
  dirty_.Clear();
  // What the old look freed had this frame's rendering to be taken up.
  kit::ReleaseKeptPixels();
}

void CPaintManager::DrawArea(const kit::IntRect& area) {
  const kit::CanvasScope scope(*canvas_);
  canvas_->ClipRect(kit::ToRect(area));
  if (!screen_->Covers(area)) canvas_->DrawPaint({.color = kit::BLACK});
  screen_->Draw(*canvas_, area);
}
