#include "gui/widgets/progress_bar/progress_bar.h"

#include <algorithm>

namespace {

constexpr kit::Color BAR_COLOR = 0xFFF08040;
constexpr int BAR_INSET = 1;
constexpr int INITIAL_BAR_WIDTH = 2;
constexpr uint64_t FULL_PERCENT = 100;

}  // namespace

CProgressBar::CProgressBar(CElement& parent) : CWidget(parent), bar_(GetInnerElement()->AddElement()) {
  bar_->SetPosition(BAR_INSET, BAR_INSET);
  bar_->SetWidth(INITIAL_BAR_WIDTH);
  GetElement()->SetBackgroundColor(kit::WHITE);
}

void CProgressBar::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  UpdateAppearance();
}

void CProgressBar::SetValue(const TypedValue& value, uint32_t maximum) {
  maximum_ = maximum;
  SetValue(value);
}

void CProgressBar::SetValue(const TypedValue& value) {
  CWidget::SetValue(value);
  if (value.IsEmpty()) return;
  FillBar();
  UpdateAppearance();
}

void CProgressBar::FillBar() {
  const uint64_t amount = static_cast<uint32_t>(GetValue().AsNumber());
  const uint64_t percent = std::min(amount * FULL_PERCENT / (maximum_ != 0 ? maximum_ : FULL_PERCENT), FULL_PERCENT);
  const uint64_t room = std::max(GetElement()->GetWidth() - 2 * BAR_INSET, 0);
  bar_->SetWidth(static_cast<int>(room * percent / FULL_PERCENT));
}

void CProgressBar::SetState(WidgetState state) {
  CWidget::SetState(state);
  UpdateAppearance();
}

void CProgressBar::UpdateAppearance() {
  // Without a value the bar merges with its ground.
  kit::Color color = GetValue().IsEmpty() ? AppearanceOf(LOOK_NORMAL).backgroundColor : BAR_COLOR;
  const kit::Color greyed = AppearanceOf(LOOK_GREYED).backgroundColor;
  if (GetState() == WIDGET_GREYED && greyed != 0) color = greyed;
  if (color != bar_->GetBackgroundColor()) bar_->SetBackgroundColor(color);
}

void CProgressBar::OnWidthChanged() {
  CWidget::OnWidthChanged();
  GetValue().IsEmpty() ? bar_->SetWidth(GetInnerElement()->GetWidth() - BAR_INSET) : FillBar();
}

void CProgressBar::OnHeightChanged() {
  CWidget::OnHeightChanged();
  bar_->SetHeight(GetInnerElement()->GetHeight() - 2 * BAR_INSET);
}
