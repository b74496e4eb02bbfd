/*
 * Hit-tests pointer reports against the current root and sends the resulting events to the element
 * found or, between press and release, to the captured one. A left press captures, and the release
 * frees the element and may become a click. Handlers can change the page, so later steps test
 * again whether their element is still attached.
 */
#include "gui/core/input_manager.h"

#include <utility>

#include "gui/core/application.h"
#include "gui/core/cursor_control.h"

namespace {

// Coordinates become relative to the receiving element: a pointer at (130, 60) over an element at
// (100, 50) gives (30, 10). The target may be a different element.
PointerEvent EventFor(const CElement* element, int x, int y, CElement* target) {
  return {x - element->GetAbsoluteX(), y - element->GetAbsoluteY(), target};
}

bool IsNear(int a, int b) { return a - b <= CInputManager::CLICK_DISTANCE && b - a <= CInputManager::CLICK_DISTANCE; }

}  // namespace

CInputManager& GetInputManager() {
  // Never deleted, so the listeners registered by the constructor stay valid until the process
  // ends.
  static auto* const manager = new CInputManager;
  return *manager;
}

CInputManager::CInputManager() {
  GetApplication().AddPointerListener(this);
  GetApplication().AddKeyListener(&navigator_);
}

void CInputManager::PopRoot() {
  if (!roots_.empty()) roots_.pop_back();
}

Ref<CElement> CInputManager::ElementAt(int x, int y) const {
  return GetRoot() ? GetRoot()->HitTest(x, y, HitMode::POINTER_TARGETS) : nullptr;
}

// A handler may take elements off the screen that later steps of the same report were to reach.
bool CInputManager::IsAttached(const CElement* element) const { return GetRoot() && GetRoot()->Contains(element); }

void CInputManager::OnPointerMove(int x, int y) {
  press_.reset();
  const Ref<CElement> hit = ElementAt(x, y);

  if (CElement* left = hovered_; left && left != hit) {
    // Cleared first, so that the handler no longer finds the element it is leaving reported as
    // hovered.
    hovered_ = nullptr;
    left->OnPointerLeave(EventFor(left, x, y, hit));
  }

  if (captured_) {
    captured_->OnPointerDrag(EventFor(captured_, x, y, hit));
  } else if (IsAttached(hit)) {
    // A widget that went away under the pointer had no chance to put the cursor back.
    if (!hovered_) SetCursorImage(PICTURE_CURSOR_ARROW);
    hovered_ = hit.get();
    hit->OnPointerHover(EventFor(hit, x, y, hit));
  }
}

void CInputManager::OnLeftDown(int x, int y) {
  const Ref<CElement> hit = ElementAt(x, y);
  if (!hit) return;
  captured_ = hit.get();
  press_ = {x, y};
  hit->OnPointerDown(EventFor(hit, x, y, hit));
}

void CInputManager::OnLeftUp(int x, int y) {
  const std::optional<Press> press = std::exchange(press_, std::nullopt);
  // Press and capture are taken out before any handler runs, so a CancelCapture from within one
  // finds nothing left to release.
  const WeakElement pressed = std::exchange(captured_, nullptr);
  if (!pressed) return;

  const Ref<CElement> hit = ElementAt(x, y);
  CElement* focused = navigator_.GetItem(FOCUS_CURRENT);
  // Decided before the handlers run, as they may move the focus. It is false when nothing has the
  // focus, and a click then moves none.
  const bool focusIsElsewhere = focused && focused != pressed;
  if (focusIsElsewhere && hit) focused->OnPointerUpOutside(EventFor(hit, x, y, hit));
  if (IsAttached(pressed)) pressed->OnPointerUp(EventFor(pressed, x, y, hit));

  if (!press || !IsNear(x, press->x) || !IsNear(y, press->y)) return;
  // The focus moves before the click, so OnClick already sees the new state. Either handler may
  // detach the element, hence the repeated test.
  if (focusIsElsewhere && IsAttached(pressed)) navigator_.SetFocus(pressed);
  if (IsAttached(pressed)) pressed->OnClick(EventFor(pressed, x, y, hit));
}

// No element acts on the right button; all it does is suspend hovering while it is held.
void CInputManager::OnRightDown(int x, int y) {
  if (const Ref<CElement> hit = ElementAt(x, y); hit && !captured_) captured_ = hit.get();
}

void CInputManager::OnRightUp(int /*x*/, int /*y*/) {
  // The capture may belong to a left press that is still held, and then it must outlast the right
  // button.
  if (!GetApplication().IsLeftButtonHeld()) captured_ = nullptr;
}

void CInputManager::OnButton3(int x, int y) {
  if (const Ref<CElement> hit = ElementAt(x, y)) hit->OnPointerButton3(EventFor(hit, x, y, hit));
}

void CInputManager::CancelCapture() {
  // With the press forgotten, the release below still lets the captured element end its gesture,
  // but neither clicks nor moves the focus to it.
  press_.reset();
  OnLeftUp(0, 0);
}
