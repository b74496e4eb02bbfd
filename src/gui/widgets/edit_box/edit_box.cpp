#include "gui/widgets/edit_box/edit_box.h"

#include <algorithm>

#include "engine/services/setup_services.h"
#include "engine/support/strings.h"
#include "gui/core/page_host.h"
#include "gui/widgets/edit_box/edit_range.h"

namespace {

constexpr char16_t ECHO_CHARACTER = u'*';
constexpr kit::Color INITIAL_BORDER_COLOR = 0x33FFFFFF;

// The character as a number's text holds it, or 0 when it is no digit of the format.
char16_t AsDigit(char16_t character, DisplayFormat format) {
  if (character >= u'0' && character <= u'9') return character;
  if (format != DISPLAY_HEX) return 0;
  if (character >= u'a' && character <= u'f') return character - u'a' + u'A';
  return character >= u'A' && character <= u'F' ? character : 0;
}

void CloseInputPanel() {
  if (CInputPanel* panel = GetApplication().GetInputPanel()) panel->Close();
}

}  // namespace

CEditBox::CEditBox(CElement& parent) : CLeafWidget(parent), label_(GetInnerElement()->Add<CLabel>()) {
  label_->SetFontSize(ScaleY(DEFAULT_FONT_SIZE));
  label_->SetVerticalAlignment(ALIGN_START);
  // A value longer than the box shows its start, and while it is typed its end: never a second line.
  label_->SetMultiLine(false);
  SetFillColor(AppearanceOf(LOOK_NORMAL).fillColor);
  SetOutlineColor(INITIAL_BORDER_COLOR);
  CElement* outer = GetElement();
  outer->SetDrawFilling(true);
  outer->SetDrawOutline(true);
  outer->SetDrawShadow(true);
}

void CEditBox::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    switch (attribute.id) {
      case ATTR_TEXT_ALIGN: label_->SetVerticalAlignment(attribute.Align()); break;
      case ATTR_LABEL_X:
        label_->GetElement()->SetX(attribute.Int());
        OnWidthChanged();
        break;
      case ATTR_COMMIT_ON_CHANGE: commitOnChange_ = attribute.Flag(); break;
      case ATTR_REPORT_PASSWORD: reportPassword_ = attribute.Flag(); break;
      case ATTR_ZERO_PAD: zeroPad_ = attribute.Flag(); break;
      default: break;
    }
  }
  ApplyFontTo(label_);
  ShowTextColor(label_->GetElement(), AppearanceOf(LOOK_NORMAL).textColor);
  AdoptElementBackground();
}

RangeData CEditBox::GetRange() const {
  if (const auto* range = GetValueData<RangeData>()) return *range;
  const auto* limits = GetValueData<SingleData>();
  return limits ? RangeData{.minimum = limits->minimum, .maximum = limits->maximum, .step = 1} : RangeData{};
}

size_t CEditBox::MaxLength() const {
  if (IsNumber() && HasValueData()) {
    // The minimum's text is the longer one in a range such as -128 to 127.
    const RangeData range = GetRange();
    return std::max({CountValueDigits(range.minimum, GetValueKind(), range.format),
                     CountValueDigits(range.maximum, GetValueKind(), range.format), uint16_t{1}});
  }
  const auto* limits = GetValueData<SingleData>();
  return limits && (IsString() || IsPassword()) ? limits->maximum : 0;
}

std::u16string CEditBox::Padded(std::u16string text) const {
  const bool negative = !text.empty() && text.front() == u'-';
  if (zeroPad_ && IsNumber() && !negative && text.size() < MaxLength()) text.insert(0, MaxLength() - text.size(), u'0');
  return text;
}

std::optional<uint64_t> CEditBox::ParseNumber(std::u16string_view text) const {
  const auto value = ParseValue(text, GetValueKind(), GetRange().format);
  return value ? std::optional(value->AsNumber()) : std::nullopt;
}

// A password's text must not be left behind in freed memory.
CEditBox::~CEditBox() {
  ZeroAndFreeString(editText_);
  ZeroAndFreeString(displayText_);
}

void CEditBox::SetValue(const TypedValue& value) {
  CLeafWidget::SetValue(value);
  editText_.clear();
  if (!value.IsEmpty()) {
    ZeroAndFreeString(displayText_);
    displayText_ = Padded(FormatBoundValue().value_or(u""));
    RestoreEditText();
  }

  const CElement* label = label_->GetElement();
  if (label->GetAutoSizeHeight()) GetElement()->SetHeight(label->GetHeight() + 2 * GetContentOffsetY());
  if (label->GetAutoSizeWidth()) GetElement()->SetWidth(label->GetWidth() + 2 * GetContentOffsetX());
}

void CEditBox::RestoreEditText() {
  // Room for all that can be typed, so that no copy is left where the text grew out of its block.
  editText_.reserve(MaxLength());
  editText_.assign(displayText_, 0, MaxLength());
  // A stored value may be longer than what can be typed, and is still shown as it is.
  IsPassword() ? ShowEditText() : label_->SetText(displayText_);
}

void CEditBox::ShowEditText() {
  const std::u16string text = IsPassword() ? std::u16string(editText_.size(), ECHO_CHARACTER) : editText_;
  label_->SetText(std::u16string_view(text).substr(FirstShownCharacter(text)));
}

// Where typing goes must stay in view, so a text wider than the box is shown from as far in as lets its end fit, with
// the margin at its end that the label has at its start.
size_t CEditBox::FirstShownCharacter(std::u16string_view text) const {
  const CElement* label = label_->GetElement();
  const int room = label->GetWidth() - label->GetX();
  const kit::Paint paint = label_->GetTextPaint();
  if (room <= 0 || MeasureTextWidth(text, paint) <= room) return 0;
  size_t fits = text.size(), overflows = 0;  // the tail from `fits` fits, the one from `overflows` does not
  while (fits - overflows > 1) {
    const size_t middle = overflows + (fits - overflows) / 2;
    (MeasureTextWidth(text.substr(middle), paint) <= room ? fits : overflows) = middle;
  }
  return fits;
}

void CEditBox::ShowNumber(uint64_t value) {
  const std::u16string text = Padded(FormatNumberValue(value, GetValueKind(), GetRange().format));
  if (text.size() > MaxLength()) return;
  displayText_ = text;
  RestoreEditText();
}

bool CEditBox::OnKey(ActionCode action) {
  if (!IsEditable()) return CLeafWidget::OnKey(action);

  const auto keepAlive = KeepAlive();
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_TAB: return CLeafWidget::OnKey(action);
    case ACTION_SPACE: return TypeSpace();
    case ACTION_BACKSPACE: return TypeBackspace();
    case ACTION_PLUS:
    case ACTION_MINUS: return OnPlusOrMinus(action);
    case ACTION_ENTER: Commit(); return true;
    default: return TypeCharacter(action);
  }
}

bool CEditBox::TypeSpace() {
  if (!IsString() || IsFull()) return false;
  typing_ = true;
  Append(u' ');
  return true;
}

bool CEditBox::TypeBackspace() {
  if (editText_.empty()) return false;
  if (!typing_) SendEvent(EVENT_EDIT_BEGIN);
  // The owner may have set another value meanwhile.
  if (!editText_.empty()) editText_.pop_back();
  typing_ = true;
  if (IsPassword()) OfferPasswordKey(ACTION_BACKSPACE);
  ShowEditText();
  return true;
}

bool CEditBox::TypeCharacter(ActionCode action) {
  const bool replaces = commitOnChange_ && !typing_;
  if (GetLastKeyScanCode() != SCAN_NULL || (IsFull() && !replaces)) return CLeafWidget::OnKey(action);
  // Shift+Tab and the Ctrl combinations arrive as control characters.
  const char16_t character = GetLastKeyChar();
  if (character < u' ') return false;

  SendEvent(EVENT_EDIT_BEGIN);
  if (replaces) editText_.clear();
  typing_ = true;
  if (IsPassword()) return TypePasswordCharacter(action);
  Append(IsNumber() ? AsDigit(character, GetRange().format) : character);
  return true;
}

bool CEditBox::TypePasswordCharacter(ActionCode action) {
  const char16_t character = OfferPasswordKey(action);
  if (character == 0 || character == PasswordKey::REFUSED) return false;
  Append(character);
  return true;
}

char16_t CEditBox::OfferPasswordKey(ActionCode action) {
  char16_t character = GetLastKeyChar();
  SendEvent(EventForKey(action), PasswordKey{&character});
  return character;
}

void CEditBox::Append(char16_t character) {
  if (character != 0 && !IsFull()) editText_.push_back(character);
  ShowEditText();
}

// Except in a password, these keys count as unused even when they did something, so that the page hears of them too.
bool CEditBox::OnPlusOrMinus(ActionCode action) {
  if (IsPassword()) return GetLastKeyScanCode() == SCAN_NULL && !IsFull() && TypePasswordCharacter(action);

  if (IsNumber()) {
    StepNumber(action);
  } else if (commitOnChange_ && !typing_) {
    // The question's driver asks for this while it is called back, and steps the text itself. In the middle of a text
    // the two keys are characters like any other.
    const uint64_t key = action == ACTION_PLUS ? EDIT_KEY_PLUS : EDIT_KEY_MINUS;
    const HeldEditKey held(key);
    Commit();
  } else {
    TypeCharacter(action);
  }
  return false;
}

void CEditBox::StepNumber(ActionCode action) {
  SendEvent(EVENT_EDIT_BEGIN);
  const auto value = ParseNumber(displayText_);
  if (!value) return;
  const auto direction = action == ACTION_PLUS ? EditRange::Direction::UP : EditRange::Direction::DOWN;
  ShowNumber(EditRange(GetRange(), GetValueKind()).StepEditValue(*value, direction));
  if (commitOnChange_) Commit();
}

void CEditBox::Commit() {
  // First, as the owner or a message box may take the focus, which would commit again.
  typing_ = false;
  if (IsPassword()) {
    CommitPassword();
  } else if (IsString()) {
    CommitString();
  } else {
    CommitEditValue();
  }
  CloseInputPanel();
}

void CEditBox::CommitPendingChange() {
  if (commitOnChange_ && typing_ && IsEditable()) Commit();
}

void CEditBox::CommitPassword() {
  // Moving on may refresh the page, and with it this field.
  const TypedValue password = TypedValue::Text(editText_);
  WeakElement ancestor(GetElement()->GetParent());
  while (ancestor && !ancestor->OnKey(ACTION_DOWN)) ancestor = ancestor ? ancestor->GetParent() : nullptr;
  if (reportPassword_) SendEvent(EVENT_CLICK, password);
}

void CEditBox::CommitString() {
  if (editText_.size() >= GetValueData<SingleData>()->minimum) {
    SendEvent(EVENT_CLICK, TypedValue::Text(editText_));
  } else {
    RestoreEditText();
  }
}

void CEditBox::CommitEditValue() {
  const EditRange range(GetRange(), GetValueKind());
  const auto typed = ParseNumber(editText_);
  if (!typed || !range.IsInEditRange(*typed)) {
    if (CPageHost* pages = GetApplication().GetPageHost()) pages->ReportInvalidInputRange(GetCallbackContext());
    RestoreEditText();
    return;
  }
  const uint64_t value = range.SnapEditValue(*typed);
  ShowNumber(value);
  if (GetElement()->IsFocusable()) SendEvent(EVENT_CLICK, TypedValue::Number(value));
}

void CEditBox::OnClick(const PointerEvent& /*event*/) {
  if (!IsActive()) return;
  if (CInputPanel* panel = GetApplication().GetInputPanel()) {
    InputPanelMode mode = IsString() || IsPassword() ? INPUT_PANEL_FULL : INPUT_PANEL_OFF;
    if (IsNumber()) mode = GetRange().format == DISPLAY_HEX ? INPUT_PANEL_FULL : INPUT_PANEL_DIGITS;
    panel->Open(mode);
  }
  UpdateAppearance();
}

void CEditBox::OnPointerUpOutside(const PointerEvent& /*event*/) {
  // Moving the keyboard out of the way does not end the edit.
  const CInputPanel* panel = GetApplication().GetInputPanel();
  if (!IsActive() || (panel && panel->IsPointerHeldInside())) return;
  CloseInputPanel();
  CommitPendingChange();
  UpdateAppearance();
}

void CEditBox::OnFocusLost() {
  CWidget::OnFocusLost();
  if (editText_.empty()) RestoreEditText();
  CommitPendingChange();
  UpdateAppearance();
  CloseInputPanel();
}

void CEditBox::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  CElement* label = label_->GetElement();
  if (!label->GetAutoSizeWidth()) label->SetWidth(GetInnerElement()->GetWidth() - label->GetX());
}

void CEditBox::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  CElement* label = label_->GetElement();
  if (!label->GetAutoSizeHeight()) label->SetHeight(GetInnerElement()->GetHeight());
}

void CEditBox::UpdateAppearance() {
  CLeafWidget::UpdateAppearance();
  const Look look = CurrentLook() == LOOK_HOVER_FOCUSED ? LOOK_HOVER : CurrentLook();
  ShowBackgroundOf(look);
  ShowTextColor(label_->GetElement(), AppearanceOf(look).textColor);
}
