#include "gui/containers/scroll_view/scroll_view.h"

#include <algorithm>

#include "gui/containers/layouts/axis_geometry.h"
#include "gui/core/application.h"

namespace {

// From the viewport's right edge.
constexpr int BAR_LEFT = 10;
constexpr int BAR_RIGHT = 7;
constexpr int FALLBACK_BAR_LENGTH = 10;

constexpr Notification PASSED_ON[] = {
    NOTIFY_RELAYOUT,   NAV_LEFT,    NAV_RIGHT,     NAV_UP,   NAV_DOWN, NOTIFY_REVEAL_CURRENT,
    NAV_TAB,           NAV_PAGE_UP, NAV_PAGE_DOWN, NAV_HOME, NAV_END,  NOTIFY_FOCUS_GAINED,
    NOTIFY_FOCUS_LOST,
};

}  // namespace

CScrollView::CScrollView(CElement& parent, Axis axis) : CControl(parent), axis_(axis), scroller_(axis) {
  CElement* viewport = GetElement();
  viewport->SetClipChildren(true);
  viewport->SetAcceptsPointer(true);
  // The viewport hears of each move of the content as a relayout, which shares this bit.
  if (axis != AXIS_HORIZONTAL) Observe(viewport, ELEMENT_EVENT_Y, [this] { UpdateBar(); });
}

void CScrollView::SetContent(CElement* content) {
  content_ = content;
  scroller_.SetTarget(content);
  // An element of its own, above the content: a surface as large as the viewport would be mostly empty.
  if (axis_ != AXIS_HORIZONTAL && !bar_) {
    bar_ = GetElement()->AddElement();
    bar_->SetVisible(false);
    bar_->SetBackgroundColor(kit::WHITE);
  }
  if (bar_) bar_->BringToFront();
  UpdateLimits();
  Observe(content, ELEMENT_EVENT_WIDTH | ELEMENT_EVENT_HEIGHT, [this] { OnContentResized(); });
}

void CScrollView::UpdateBar() {
  if (!bar_) return;
  const auto bar = GetScrollBar();
  const auto place = kit::IntRect::FromSize(bar_->GetX(), bar_->GetY(), bar_->GetWidth(), bar_->GetHeight());
  if (bar && place != *bar) {
    bar_->SetBounds(bar->left, bar->top, bar->Width(), bar->Height());
  }
  if (bar_->IsVisible() != bar.has_value()) bar_->SetVisible(bar.has_value());
}

int CScrollView::LowestPosition(Axis axis) const {
  return std::min(SizeAlong(axis, GetElement()) - SizeAlong(axis, content_), 0);
}

void CScrollView::UpdateLimits() {
  if (!content_) return;
  scroller_.SetLimitsX({LowestPosition(AXIS_HORIZONTAL), 0});
  scroller_.SetLimitsY({LowestPosition(AXIS_VERTICAL), 0});
  UpdateBar();
}

void CScrollView::OnContentResized() {
  if (!content_) return;
  UpdateLimits();
  // Content that has shrunk may have left the view altogether, with no bar to bring it back.
  for (const Axis axis : {AXIS_HORIZONTAL, AXIS_VERTICAL}) {
    MoveAlong(axis, content_, std::max(PositionAlong(axis, content_), LowestPosition(axis)));
  }
}

void CScrollView::HaltFling() {
  if (!scroller_.IsFlinging()) return;
  scroller_.StopFling();
  scroller_.GetDragTracker().EndDrag();
}

std::optional<kit::IntRect> CScrollView::GetScrollBar() const {
  const int64_t view = GetElement()->GetHeight();
  if (axis_ == AXIS_HORIZONTAL || !content_ || view <= 0 || content_->GetHeight() <= view) return std::nullopt;

  const int64_t total = content_->GetHeight();
  int64_t length = view - (total - view) * view / total;
  if (length == 0) length = FALLBACK_BAR_LENGTH;
  const int64_t top = std::min(-content_->GetY() * view / total, view - length);
  const int width = GetElement()->GetWidth();
  return kit::IntRect{width - BAR_LEFT, static_cast<int>(top), width - BAR_RIGHT, static_cast<int>(top + length)};
}

void CScrollView::OnPointerDown(const PointerEvent& /*event*/) {
  // A press that bubbled up from a row is in the row's coordinates.
  const int x = GetApplication().GetPointerX() - GetElement()->GetAbsoluteX();
  const int y = GetApplication().GetPointerY() - GetElement()->GetAbsoluteY();
  const auto bar = GetScrollBar();
  const bool onBar = bar && x > bar->left && x <= bar->right && y > bar->top && y <= bar->bottom;
  scroller_.GetDragTracker().SetScrollBarMode(onBar, GetElement()->GetHeight());
  scroller_.StopFling();
}

void CScrollView::OnPointerUp(const PointerEvent& event) {
  scroller_.Fling();
  CControl::OnPointerUp(event);
}

void CScrollView::OnNotify(Notification code) {
  if (std::ranges::find(PASSED_ON, code) != std::end(PASSED_ON)) GetElement()->NotifyAncestor(code);
}
