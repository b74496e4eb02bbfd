#include "gui/core/widget.h"

#include "gui/core/cursor_control.h"

namespace {

constexpr FrameStyle WIDGET_FRAME = {.fillColor = 0, .outlineColor = 0, .cornerRadius = 0, .inset = 3};

constexpr kit::Color HIGHLIGHT = 0xFFF2B700;
constexpr kit::Color VEIL = 0x33FFFFFF;
constexpr std::array<Appearance, LOOK_COUNT> DEFAULT_APPEARANCES = {{
    {.textColor = 0xFF404040, .outlineColor = kit::WHITE, .fillColor = VEIL},  // normal
    {.outlineColor = HIGHLIGHT, .fillColor = VEIL},                            // focused
    {.fillColor = 0x0CFFFFFF},                                                 // greyed
    {.outlineColor = HIGHLIGHT, .fillColor = VEIL},                            // hover
    {},                                                                        // hover and focused
}};

constexpr std::pair<ActionCode, Notification> NAVIGATION_KEYS[] = {
    {ACTION_LEFT, NAV_LEFT}, {ACTION_RIGHT, NAV_RIGHT},     {ACTION_UP, NAV_UP},
    {ACTION_DOWN, NAV_DOWN}, {ACTION_PAGE_UP, NAV_PAGE_UP}, {ACTION_PAGE_DOWN, NAV_PAGE_DOWN},
    {ACTION_TAB, NAV_TAB},   {ACTION_HOME, NAV_HOME},       {ACTION_END, NAV_END},
};

// How far the item must move along the axis for its edge to lie `margin` inside the view's.
int ScrollDistance(const CElement* item, const CElement* view, int margin, Axis axis, ScrollEdge edge) {
  const kit::IntRect from = item->GetScreenRect();
  const kit::IntRect to = view->GetScreenRect().Grown(-margin);
  if (axis == AXIS_HORIZONTAL) return edge == EDGE_LEADING ? to.left - from.left : to.right - from.right;
  return edge == EDGE_LEADING ? to.top - from.top : to.bottom - from.bottom;
}

}  // namespace

CWidget* WidgetOf(const CElement* element) {
  return element && element->GetListener() ? element->GetListener()->AsWidget() : nullptr;
}

CWidget::CWidget(CElement& parent) : CFrameControl(parent), appearances_(DEFAULT_APPEARANCES) {
  SetFrameStyle(WIDGET_FRAME);
  SetContentOffset(0, 0);
  CElement* outer = GetElement();
  outer->SetAcceptsPointer(true);
  outer->SetDrawFilling(false);
  outer->SetDrawOutline(false);
}

void CWidget::SetCallback(WidgetContext* context, WidgetCallback callback) {
  context_ = context;
  callback_ = std::move(callback);
}

void CWidget::SendEvent(WidgetEventCode code, EventExtra extra) {
  if (!callback_) return;
  const auto keepAlive = KeepAlive();
  // A copy, as the owner may bind the widget anew from inside the callback.
  const WidgetCallback callback = callback_;
  callback({context_, code, std::move(extra)});
}

bool CWidget::CanReport() const { return callback_ && context_ && GetElement()->IsFocusable(); }

void CWidget::ReportEvent(WidgetEventCode code, EventExtra extra) {
  if (CanReport()) SendEvent(code, std::move(extra));
}

std::optional<std::u16string> CWidget::FormatBoundValue() const {
  const RangeData* range = GetValueData<RangeData>();
  return FormatValue(value_, valueKind_, range ? range->format : DISPLAY_SIGNED);
}

void CWidget::SetState(WidgetState state) {
  state_ = state;
  CElement* outer = GetElement();
  // Pages set every row's state at each refresh. Showing a shown row again would lay out and redraw its whole list.
  if (const bool visible = state != WIDGET_HIDDEN; visible != outer->IsVisible()) outer->SetVisible(visible);
  outer->SetFocusEnabled(state == WIDGET_NORMAL);
}

void CWidget::Refresh() {
  if (GetElement()->IsFocusable()) GetApplication().AddFocusItemAll(GetElement(), state_ == WIDGET_NORMAL);
}

Look CWidget::CurrentLook() const {
  if (state_ == WIDGET_GREYED) return LOOK_GREYED;
  if (hovered_) return focused_ ? LOOK_HOVER_FOCUSED : LOOK_HOVER;
  return focused_ ? LOOK_FOCUSED : LOOK_NORMAL;
}

void CWidget::SetStateImage(Look look, const EFI_GUID& guid, uint16_t id) {
  Picture& image = appearances_[look].image;
  if (id == 0) {
    image.file = guid;
  } else {
    image = {.set = guid, .id = id};
  }
}

void CWidget::UpdateAppearance() {
  const Appearance& appearance = appearances_[CurrentLook()];
  if (appearance.outlineColor != 0) SetOutlineColor(appearance.outlineColor);
  if (appearance.fillColor != 0) SetFillColor(appearance.fillColor);
}

void CWidget::OnPointerHover(const PointerEvent& /*event*/) {
  if (!std::exchange(hovered_, true)) GetElement()->NotifyAncestor(NOTIFY_POINTER_ENTER);
  if (CanReport()) SetCursorImage(PICTURE_CURSOR_HAND);
}

void CWidget::OnPointerLeave(const PointerEvent& /*event*/) {
  hovered_ = false;
  GetElement()->NotifyAncestor(NOTIFY_POINTER_LEAVE);
  if (CanReport()) SetCursorImage(PICTURE_CURSOR_ARROW);
}

void CWidget::OnFocusGained() {
  focused_ = true;
  GetApplication().SetCurrentFocusElement(GetElement());
  GetElement()->NotifyAncestor(NOTIFY_FOCUS_GAINED);
}

void CWidget::OnFocusLost() {
  focused_ = false;
  GetElement()->NotifyAncestor(NOTIFY_FOCUS_LOST);
}

void CWidget::SharedWidgetPointerHover(const PointerEvent& event) {
  if (state_ != WIDGET_NORMAL || hovered_) return;
  CWidget::OnPointerHover(event);
  UpdateAppearance();
}

void CWidget::SharedWidgetFocusGained() {
  CWidget::OnFocusGained();
  UpdateAppearance();
}

bool CWidget::OnKey(ActionCode action) {
  for (const auto& [key, notification] : NAVIGATION_KEYS) {
    if (key != action) continue;
    GetElement()->NotifyAncestor(notification);
    return true;
  }
  return false;
}

void CWidget::OnNotify(Notification code) {
  if (code == NOTIFY_FOCUS_GAINED || code == NOTIFY_FOCUS_LOST || code == NOTIFY_REVEAL_CURRENT) {
    GetElement()->NotifyAncestor(code);
  }
}

char16_t CWidget::GetLastKeyChar() { return GetApplication().GetCurrentKey().character; }

uint16_t CWidget::GetLastKeyScanCode() { return GetApplication().GetCurrentKey().scanCode; }

void CWidget::ScrollIntoView(CElement* content, const CElement* item, const CElement* view, int margin, Axis axis,
                             ScrollEdge edge) {
  slide_.element = content;
  slide_.startX = slide_.endX = content->GetX();
  slide_.startY = slide_.endY = content->GetY();
  (axis == AXIS_HORIZONTAL ? slide_.endX : slide_.endY) += ScrollDistance(item, view, margin, axis, edge);
  slide_.animation.Start();
}

void CWidget::SnapIntoView(CElement* content, const CElement* item, const CElement* view, int margin, ScrollEdge edge) {
  StopScrolling();
  content->SetY(content->GetY() + ScrollDistance(item, view, margin, AXIS_VERTICAL, edge));
}

void CWidget::Slide::OnAnimationStep(uint32_t /*id*/, double value) {
  if (!element) return;
  // The cubic start stands still for many passes, and each move composites the whole view.
  const int x = Interpolate(startX, endX, value);
  const int y = Interpolate(startY, endY, value);
  if (x != element->GetX()) element->SetX(x);
  if (y != element->GetY()) element->SetY(y);
}
