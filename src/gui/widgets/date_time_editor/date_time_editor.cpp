#include "gui/widgets/date_time_editor/date_time_editor.h"

#include <algorithm>

#include "gui/containers/column_layout/column_layout.h"
#include "gui/text/label.h"
#include "gui/widgets/button/button.h"

namespace {

constexpr int DEFAULT_VALUE_WIDTH = 300;

constexpr int TEXT_BUTTON_WIDTH = 80;
constexpr int SET_TEXT_X = 30;
constexpr int CANCEL_TEXT_X = 15;

// The attributes that name one picture of one kind of button.
struct PictureAttributes {
  Look look;
  AttributeId file;
  AttributeId set;
  AttributeId id;
};
using ButtonPictures = std::array<PictureAttributes, 3>;

constexpr ButtonPictures INCREMENT_PICTURES = {{
    {LOOK_NORMAL, ATTR_INCREMENT_FILE, ATTR_INCREMENT_SET, ATTR_INCREMENT_ID},
    {LOOK_HOVER, ATTR_INCREMENT_FILE_HOVER, ATTR_INCREMENT_SET_HOVER, ATTR_INCREMENT_ID_HOVER},
    {LOOK_FOCUSED, ATTR_INCREMENT_FILE_FOCUSED, ATTR_INCREMENT_SET_FOCUSED, ATTR_INCREMENT_ID_FOCUSED},
}};
constexpr ButtonPictures DECREMENT_PICTURES = {{
    {LOOK_NORMAL, ATTR_DECREMENT_FILE, ATTR_DECREMENT_SET, ATTR_DECREMENT_ID},
    {LOOK_HOVER, ATTR_DECREMENT_FILE_HOVER, ATTR_DECREMENT_SET_HOVER, ATTR_DECREMENT_ID_HOVER},
    {LOOK_FOCUSED, ATTR_DECREMENT_FILE_FOCUSED, ATTR_DECREMENT_SET_FOCUSED, ATTR_DECREMENT_ID_FOCUSED},
}};
constexpr ButtonPictures CONFIRM_PICTURES = {{
    {LOOK_NORMAL, ATTR_CONFIRM_FILE, ATTR_CONFIRM_SET, ATTR_CONFIRM_ID},
    {LOOK_HOVER, ATTR_CONFIRM_FILE_HOVER, ATTR_CONFIRM_SET_HOVER, ATTR_CONFIRM_ID_HOVER},
    {LOOK_FOCUSED, ATTR_CONFIRM_FILE_FOCUSED, ATTR_CONFIRM_SET_FOCUSED, ATTR_CONFIRM_ID_FOCUSED},
}};
constexpr ButtonPictures CANCEL_PICTURES = {{
    {LOOK_NORMAL, ATTR_CANCEL_FILE, ATTR_CANCEL_SET, ATTR_CANCEL_ID},
    {LOOK_HOVER, ATTR_CANCEL_FILE_HOVER, ATTR_CANCEL_SET_HOVER, ATTR_CANCEL_ID_HOVER},
    {LOOK_FOCUSED, ATTR_CANCEL_FILE_FOCUSED, ATTR_CANCEL_SET_FOCUSED, ATTR_CANCEL_ID_FOCUSED},
}};

void ApplyPicture(CButton* button, const ButtonPictures& pictures, const AttributeRecord& attribute) {
  for (const auto& [look, file, set, id] : pictures) {
    Appearance& appearance = button->AppearanceOf(look);
    if (attribute.id == file) appearance.image.file = attribute.Guid();
    if (attribute.id == set) appearance.image.set = attribute.Guid();
    if (attribute.id == id) appearance.image.id = attribute.ImageId();
  }
}

// Whether the page may answer the key by moving the focus or showing another page. F12 only takes a screenshot.
bool MayLeadAway(ActionCode action, uint16_t scanCode) {
  return action == ACTION_TAB || (scanCode != SCAN_NULL && scanCode != SCAN_F12);
}

}  // namespace

CLabel* CDateTimeEditor::AddLineLabel(CElement* parent, kit::Color color) {
  auto* label = parent->Add<CLabel>();
  label->SetFontSize(ScaleY(DEFAULT_FONT_SIZE));
  label->SetMultiLine(false);
  label->SetWordWrap(false);
  label->GetElement()->SetForegroundColor(color);
  return label;
}

CDateTimeEditor::CDateTimeEditor(CElement& parent, kit::Color valueColor)
    : CLeafWidget(parent),
      valueLabel_(AddLineLabel(GetInnerElement(), valueColor)),
      popup_(GetInnerElement()->AddElement()),
      layout_(popup_->SetLayout(MakeRef<CColumnLayout>())) {
  valueLabel_->GetElement()->SetAutoSizeHeight(true);
  valueLabel_->GetElement()->SetWidth(DEFAULT_VALUE_WIDTH);
  popup_->SetVisible(false);

  // In the order that the layout packs them.
  for (int column = 0; column < COLUMN_COUNT; ++column) increments_[column] = AddStepButton(column, 1);
  for (CLabel*& label : columns_) {
    label = AddLineLabel(popup_, DEFAULT_TEXT_COLOR);
    label->SetHorizontalAlignment(ALIGN_CENTER);
  }
  for (int column = 0; column < COLUMN_COUNT; ++column) decrements_[column] = AddStepButton(column, -1);
  setButton_ = AddButton([this](const WidgetEvent& event) { OnSetEvent(event.code); });
  cancelButton_ = AddButton([this](const WidgetEvent& event) { OnCancelEvent(event.code); });
}

CButton* CDateTimeEditor::AddButton(WidgetCallback callback) {
  auto* button = popup_->Add<CButton>();
  button->SetCallback(this, std::move(callback));
  return button;
}

CButton* CDateTimeEditor::AddStepButton(int column, int step) {
  return AddButton([this, column, step](const WidgetEvent& event) {
    if (event.code == EVENT_CLICK) Step(column, step);
  });
}

std::array<CButton*, 2 * CDateTimeEditor::COLUMN_COUNT + 2> CDateTimeEditor::Buttons() const {
  return {increments_[0], increments_[1], increments_[2], decrements_[0],
          decrements_[1], decrements_[2], setButton_,     cancelButton_};
}

std::array<CElement*, CDateTimeEditor::COLUMN_COUNT> CDateTimeEditor::ColumnChain() const {
  return {columns_[0]->GetElement(), columns_[1]->GetElement(), columns_[2]->GetElement()};
}

CElement* CDateTimeEditor::GetContentElement() { return valueLabel_->GetElement(); }

// ---- Attributes and geometry ----

void CDateTimeEditor::ApplyAttributes(AttributeList attributes) {
  CLeafWidget::ApplyAttributes(attributes);
  for (const AttributeRecord& attribute : attributes) {
    ApplyButtonPicture(attribute);
    ApplyOwnAttribute(attribute);
  }

  for (CLabel* label : {valueLabel_, columns_[0], columns_[1], columns_[2]}) {
    ApplyFontTo(label);
    const kit::Color background = AppearanceOf(LOOK_NORMAL).backgroundColor;
    if (background != 0) label->GetElement()->SetBackgroundColor(background);
  }
  SizeButtons();
  StyleTextButton(setButton_, u"Set", SET_TEXT_X);
  StyleTextButton(cancelButton_, u"Cancel", CANCEL_TEXT_X);

  const LayoutParameters& parameters = GetLayoutParameters();
  layout_->SetStartX(ScaleX(parameters.startX));
  layout_->SetStartY(ScaleY(parameters.startY));
  layout_->SetHorizontalGap(ScaleX(parameters.gapX));
  layout_->SetVerticalGap(ScaleY(parameters.gapY));
  popup_->Relayout();
}

void CDateTimeEditor::ApplyButtonPicture(const AttributeRecord& attribute) {
  for (CButton* button : increments_) ApplyPicture(button, INCREMENT_PICTURES, attribute);
  for (CButton* button : decrements_) ApplyPicture(button, DECREMENT_PICTURES, attribute);
  ApplyPicture(setButton_, CONFIRM_PICTURES, attribute);
  ApplyPicture(cancelButton_, CANCEL_PICTURES, attribute);
}

void CDateTimeEditor::ApplyOwnAttribute(const AttributeRecord& attribute) {
  if (attribute.id == ATTR_TEXT_ALIGN) valueAlignment_ = attribute.Align();
  if (attribute.id == ATTR_LABEL_X) valueLabel_->GetElement()->SetX(attribute.Int());
  if (attribute.id == ATTR_LABEL_INSET) valueLabel_->SetRightInset(attribute.Int());
  for (CElement* column : ColumnChain()) {
    if (attribute.id == ATTR_COLUMN_WIDTH) column->SetWidth(attribute.Int());
    if (attribute.id == ATTR_COLUMN_HEIGHT) column->SetHeight(attribute.Int());
  }
}

void CDateTimeEditor::SizeButtons() {
  const CElement* column = columns_.front()->GetElement();
  for (CButton* button : Buttons()) {
    const bool hasText = button == setButton_ || button == cancelButton_;
    button->GetElement()->SetSize(hasText ? ScaleX(TEXT_BUTTON_WIDTH) : column->GetWidth(), column->GetHeight());
  }
}

void CDateTimeEditor::StyleTextButton(CButton* button, std::u16string_view text, int textX) {
  for (const Look look : {LOOK_NORMAL, LOOK_FOCUSED, LOOK_GREYED, LOOK_HOVER}) {
    button->AppearanceOf(look).textColor = AppearanceOf(look).textColor;
  }
  button->AppearanceOf(LOOK_NORMAL).backgroundColor = AppearanceOf(LOOK_NORMAL).backgroundColor;

  CLabel* label = button->GetLabel();
  ApplyFontTo(label);
  button->SetButtonText(text);
  label->GetElement()->SetX(ScaleX(textX));
  label->GetElement()->SetVAlign(ALIGN_CENTER);
}

void CDateTimeEditor::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  const int width = GetInnerElement()->GetWidth();
  valueLabel_->GetElement()->SetWidth(width);
  popup_->SetWidth(width);
  FitOpenHeight();
}

void CDateTimeEditor::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  const int height = GetInnerElement()->GetHeight();
  CElement* label = valueLabel_->GetElement();
  label->SetY(AlignedOffset(valueAlignment_, height - label->GetHeight()));
  popup_->SetHeight(height);
}

// The editor grows to hold its popup, unless its page has given it the room.
void CDateTimeEditor::FitOpenHeight() {
  if (!open_) return;
  const int needed = layout_->GetContentHeight() + 2 * GetContentOffsetY();
  if (GetElement()->GetAutoSizeHeight() || needed > GetElement()->GetHeight()) GetElement()->SetHeight(needed);
}

// ---- The closed editor ----

void CDateTimeEditor::SetValue(const TypedValue& value) {
  CLeafWidget::SetValue(value);
  if (const auto text = FormatValue(value, GetValueKind()); text && !text->empty()) valueLabel_->SetText(*text);
  if (open_) return;

  // A height that the page gave is kept where the text fits into it.
  const int needed = valueLabel_->GetElement()->GetHeight() + 2 * GetContentOffsetY();
  const bool keepsHeight = !GetElement()->GetAutoSizeHeight() && GetElement()->GetHeight() >= needed;
  if (valueLabel_->GetText().empty()) {
    GetElement()->SetHeight(0);
  } else if (keepsHeight) {
    OnHeightChanged();
  } else if (needed != GetElement()->GetHeight()) {
    GetElement()->SetHeight(needed);
  }
}

void CDateTimeEditor::SetState(WidgetState state) {
  const auto keepAlive = KeepAlive();
  if (open_ && state != WIDGET_NORMAL) Close();
  CLeafWidget::SetState(state);
}

void CDateTimeEditor::UpdateAppearance() {
  if (open_) return;
  const auto colorOf = [this](Look look) { return AppearanceOf(look).textColor; };
  kit::Color color = GetState() == WIDGET_GREYED ? colorOf(LOOK_GREYED) : 0;
  if (color == 0 && IsHovered()) color = colorOf(LOOK_HOVER);
  if (color == 0 && IsFocused()) color = colorOf(LOOK_FOCUSED);
  if (color == 0) color = colorOf(LOOK_NORMAL);
  for (const CLabel* label : {valueLabel_, columns_[0], columns_[1], columns_[2]})
    ShowTextColor(label->GetElement(), color);
}

// ---- Opening and closing ----

void CDateTimeEditor::Open() {
  const auto keepAlive = KeepAlive();
  UpdateAppearance();
  open_ = true;
  closedHeight_ = GetElement()->GetHeight();
  SendEvent(EVENT_REFRESH, REFRESH_PAUSE);
  if (!open_) return;

  working_ = GetValue().AsDateTime();
  ShowColumns();
  ShowPopup(true);
  FitOpenHeight();
  // Once the rows around it have made room, the grown editor may reach below the list's view.
  RunPendingCallbacks();
  GetApplication().SetCurrentFocusElement(GetElement());
  GetElement()->NotifyAncestor(NOTIFY_REVEAL_CURRENT);
  GetApplication().InsertFocusChainAll(GetElement(), ColumnChain());
  SelectColumn(0);
}

// Tells the owner even when the popup is closed already.
void CDateTimeEditor::Close() {
  const auto keepAlive = KeepAlive();
  if (std::exchange(open_, false)) {
    ShowPopup(false);
    GetElement()->SetHeight(closedHeight_);
    GetApplication().SetFocusAll(GetElement());
    GetApplication().RemoveFocusChainAll(GetElement(), ColumnChain());
  }
  SendEvent(EVENT_REFRESH, REFRESH_RESUME);
}

void CDateTimeEditor::ShowPopup(bool shown) {
  for (CButton* button : Buttons()) button->SetState(shown ? WIDGET_NORMAL : WIDGET_HIDDEN);
  valueLabel_->GetElement()->SetVisible(!shown);
  popup_->SetVisible(shown);
  popup_->Relayout();
}

// ---- The open editor ----

void CDateTimeEditor::ShowColumns() {
  for (int column = 0; column < COLUMN_COUNT; ++column) columns_[column]->SetText(FormatColumn(working_, column));
}

void CDateTimeEditor::SelectColumn(int column) {
  for (const CLabel* label : columns_) {
    const bool selected = label == columns_[column];
    label->GetElement()->SetDrawShadow(selected);
    ShowTextColor(label->GetElement(), AppearanceOf(selected ? LOOK_FOCUSED : LOOK_NORMAL).textColor);
  }
  GetApplication().SetFocusAll(columns_[column]->GetElement());
}

void CDateTimeEditor::Step(int column, int step) {
  StepColumn(working_, column, step);
  ShowColumns();
}

bool CDateTimeEditor::OnKey(ActionCode action) {
  if (!open_) {
    if (action != ACTION_ENTER || GetState() != WIDGET_NORMAL) return CLeafWidget::OnKey(action);
    Open();
    return true;
  }

  const auto keepAlive = KeepAlive();
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN: return OnArrowKey(action);
    // Owners hear of this closing twice.
    case ACTION_ENTER: OnSetEvent(EVENT_CLICK); [[fallthrough]];
    case ACTION_ESCAPE: Close(); return true;
    default:
      // An editor that stayed open behind would keep the owner's refresh paused.
      if (MayLeadAway(action, GetLastKeyScanCode())) Close();
      return false;
  }
}

bool CDateTimeEditor::OnArrowKey(ActionCode action) {
  CElement* current = GetApplication().GetFocusItem(FOCUS_CURRENT);
  if (!current) return false;

  const bool sideways = action == ACTION_LEFT || action == ACTION_RIGHT;
  const int step = action == ACTION_RIGHT || action == ACTION_UP ? 1 : -1;
  const auto chain = ColumnChain();
  const auto column = static_cast<int>(std::ranges::find(chain, current) - chain.begin());
  if (column < COLUMN_COUNT) {
    sideways ? SelectColumn((column + step + COLUMN_COUNT) % COLUMN_COUNT) : Step(column, step);
  } else if (current == GetElement()) {
    // A click between the buttons has taken the focus off the columns.
    SelectColumn(0);
  } else {
    CElement* set = setButton_->GetElement();
    GetApplication().SetFocusAll(!sideways ? current : current == set ? cancelButton_->GetElement() : set);
  }
  return true;
}

void CDateTimeEditor::OnSetEvent(WidgetEventCode code) {
  const auto keepAlive = KeepAlive();
  if (code == EVENT_CLICK) {
    SetValue(TypedValue::DateTime(working_));
    SendEvent(EVENT_CLICK, GetValue());
  }
  if (code == EVENT_CLICK || code == EVENT_CANCEL) Close();
}

void CDateTimeEditor::OnCancelEvent(WidgetEventCode code) {
  const auto keepAlive = KeepAlive();
  if (code == EVENT_CLICK) SendEvent(EVENT_CLICK);
  if (code == EVENT_CLICK || code == EVENT_CANCEL) Close();
}

// Enter is not the only way in: with the pointer alone nothing else would open the editor, and the date could not be
// changed at all.
void CDateTimeEditor::OnClick(const PointerEvent& /*event*/) {
  if (!open_ && GetState() == WIDGET_NORMAL) Open();
}

void CDateTimeEditor::OnPointerUpOutside(const PointerEvent& event) {
  if (open_ && event.target && !GetElement()->Contains(event.target)) Close();
}
