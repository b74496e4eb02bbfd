#include "gui/core/paint_manager.h"

#include "gui/core/application.h"
#include "gui/core/screen_buffer.h"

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
  bitmap_ = kit::Bitmap(screen->GetWidth(), screen->GetHeight());
  if (bitmap_.IsEmpty()) return false;

  canvas_.emplace(bitmap_);
  screen_ = screen;
  cursor_ = cursor;
  tooltip_ = tooltip;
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

  for (const kit::IntRect& area : dirty_.Areas()) {
    const kit::CanvasScope scope(*canvas_);
    canvas_->ClipRect(kit::ToRect(area));
    if (!screen_->Covers(area)) canvas_->DrawPaint({.color = kit::BLACK});
    screen_->Draw(*canvas_, area);
  }
  GetScreenBuffer().BlitRects(dirty_.Areas(), bitmap_);
  dirty_.Clear();
}
