#include "gui/widgets/clock/clock.h"

#include "engine/hii/hii_strings.h"
#include "gui/text/label.h"
#include "gui/widgets/button/button.h"
#include "platform/firmware.h"
#include "post/text/text_values.h"
#include "strings/widgets.h"

namespace {

constexpr int SMALL_FONT_SIZE = 12;
constexpr int SMALL_WIDTH = 70;
constexpr int SMALL_HEIGHT = 15;
constexpr int DATE_DROP = 4;
constexpr int TIME_FONT_SIZE = 32;
constexpr int TIME_WIDTH = 82;
constexpr int TIME_HEIGHT = 36;
constexpr int TIME_LIFT = 2;
constexpr int BUTTON_X = SMALL_WIDTH + TIME_WIDTH;
constexpr int BUTTON_SIZE = 18;

constexpr uint16_t WEEKDAYS[] = {STR_SUNDAY,   STR_MONDAY, STR_TUESDAY, STR_WEDNESDAY,
                                 STR_THURSDAY, STR_FRIDAY, STR_SATURDAY};

}  // namespace

CClock::CClock(CElement& parent)
    : CLeafWidget(parent),
      date_(AddLabel(SMALL_FONT_SIZE)),
      time_(AddLabel(TIME_FONT_SIZE)),
      weekday_(AddLabel(SMALL_FONT_SIZE)),
      button_(GetInnerElement()->Add<CButton>()) {
  GetElement()->SetFocusable(true);
  button_->GetElement()->SetBounds(ScaleX(BUTTON_X), 0, ScaleX(BUTTON_SIZE), ScaleY(BUTTON_SIZE));
  button_->SetCallback(this, [this](const WidgetEvent& event) {
    if (event.code != EVENT_HOVER && event.code != EVENT_HOVER_END) Activate();
  });
  GetTimerManager().AddClientTimer(this, 1);
}

CLabel* CClock::AddLabel(int fontSize) {
  auto* label = GetInnerElement()->Add<CLabel>();
  // On a screen narrower than 4:3 the texts must still fit their columns.
  label->SetFontSize(std::min(ScaleX(fontSize), ScaleY(fontSize)));
  label->SetMultiLine(false);
  label->GetElement()->SetForegroundColor(kit::WHITE);
  return label;
}

CElement* CClock::GetContentElement() { return date_->GetElement(); }

void CClock::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  for (CLabel* label : {date_, time_, weekday_}) {
    if (GetFontGuid()) label->SetFont(GetFontGuid());
  }
  PlaceLabels();
  ShowIcon();
  // The real date from the first frame: a stand-in until the first tick would be a false date on the screen.
  ShowCurrentTime();
}

void CClock::PlaceLabels() {
  const auto place = [](const CLabel* label, int x, int middle, int width, int height) {
    label->GetElement()->SetBounds(ScaleX(x), middle - ScaleY(height) / 2, ScaleX(width), ScaleY(height));
  };
  const int height = GetElement()->GetHeight();
  place(date_, 0, height / 4 + ScaleY(DATE_DROP), SMALL_WIDTH, SMALL_HEIGHT);
  place(weekday_, 0, height / 4 + height / 2, SMALL_WIDTH, SMALL_HEIGHT);
  place(time_, SMALL_WIDTH, height / 2 - ScaleY(TIME_LIFT), TIME_WIDTH, TIME_HEIGHT);
}

void CClock::ShowCurrentTime() {
  EFI_TIME now = {};
  if (IsError(RuntimeServices()->GetTime(&now, nullptr))) return;

  const DateTimeValue value = {now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second};
  date_->SetText(*FormatValue(TypedValue::DateTime(value), VALUE_DATE));
  time_->SetText(FormatTimeValue(value, VALUE_TIME_HM));
  weekday_->SetText(GetHiiString(WEEKDAYS[GetDayOfWeek(value.year, value.month, value.day) % std::size(WEEKDAYS)]));
}

void CClock::ShowIcon() {
  const Picture& icon = AppearanceOf(CurrentLook()).icon;
  (icon.IsSet() ? icon : AppearanceOf(LOOK_NORMAL).icon).ShowOn(button_->GetElement());
}

void CClock::SetState(WidgetState state) {
  CLeafWidget::SetState(state);
  button_->SetState(state);
}

void CClock::UpdateAppearance() {
  const kit::Color color = AppearanceOf(IsHovered() ? LOOK_HOVER : IsFocused() ? LOOK_FOCUSED : LOOK_NORMAL).textColor;
  for (const CLabel* label : {date_, time_, weekday_}) ShowTextColor(label->GetElement(), color);
  ShowIcon();
}

void CClock::OnClick(const PointerEvent& /*event*/) {
  if (IsActive()) Activate();
}

void CClock::OnPointerHover(const PointerEvent& event) {
  if (!IsActive() || IsHovered()) return;
  CLeafWidget::OnPointerHover(event);
  CControl::OnPointerHover(event);
}

void CClock::OnPointerLeave(const PointerEvent& event) {
  if (!IsActive() && !IsHovered()) return;
  CLeafWidget::OnPointerLeave(event);
  CControl::OnPointerLeave(event);
}

bool CClock::OnKey(ActionCode action) {
  if (action != ACTION_ENTER) return CLeafWidget::OnKey(action);
  if (IsActive()) Activate();
  return true;
}
