#include "gui/widgets/popup_select/popup_select.h"

#include <algorithm>

#include "gui/text/label.h"
#include "gui/widgets/button/button.h"
#include "gui/widgets/option_list/option_list.h"
#include "gui/widgets/option_list/option_markup.h"

namespace {

constexpr int DEFAULT_LABEL_WIDTH = 300;
constexpr int GAP_BELOW = 2;
constexpr int GAP_ABOVE = 6;

bool IsForList(const AttributeRecord& attribute) {
  switch (attribute.id) {
    case ATTR_FONT:
    case ATTR_FONT_SIZE:
    case ATTR_TEXT_COLOR_GREYED:
    case ATTR_FRAME_RADIUS:
    case ATTR_OUTLINE_COLOR: return true;
    // The list hides what it opens over.
    case ATTR_FILL_COLOR: return kit::AlphaOf(attribute.Color()) == 0xFF;
    default: return attribute.id >= ATTR_LIST_TEXT_COLOR && attribute.id <= ATTR_ROW_BACKGROUND_HOVER_FOCUSED;
  }
}

}  // namespace

CPopupSelect::CPopupSelect(CElement& parent)
    : CLeafWidget(parent),
      label_(GetInnerElement()->Add<CLabel>()),
      button_(GetInnerElement()->Add<CButton>()),
      list_(GetElement()->Add<COptionList>()) {
  GetInnerElement()->SetClipChildren(false);
  SetOutlineColor(kit::WHITE);
  GetElement()->SetDrawFilling(true);
  UpdateFrameAndButton();
  SaveColors();

  label_->SetFontSize(ScaleY(DEFAULT_FONT_SIZE));
  label_->SetMultiLine(false);
  label_->SetWordWrap(false);
  label_->GetElement()->SetAutoSizeHeight(true);
  label_->GetElement()->SetWidth(DEFAULT_LABEL_WIDTH);
  label_->GetElement()->SetForegroundColor(AppearanceOf(LOOK_NORMAL).textColor);

  button_->SetCallback(this, [this](const WidgetEvent& event) { OnButtonEvent(event); });
  list_->SetCallback(this, [this](const WidgetEvent& event) { OnListEvent(event); });
  HideList();
}

CPopupSelect::~CPopupSelect() {
  if (open_) GetApplication().SetLiveRefreshAllowed(true);
}

CElement* CPopupSelect::GetContentElement() { return label_->GetElement(); }

// ---- Attributes and geometry ----

void CPopupSelect::ApplyAttributes(AttributeList attributes) {
  RestoreColors();
  CLeafWidget::ApplyAttributes(attributes);
  SaveColors();

  std::vector<AttributeRecord> forList;
  for (const AttributeRecord& attribute : attributes) {
    IsForList(attribute) ? forList.push_back(attribute) : ApplyOwnAttribute(attribute);
  }
  list_->ApplyAttributes(forList);

  ApplyFontTo(label_);
  if (const kit::Color background = AppearanceOf(LOOK_NORMAL).backgroundColor; background != 0) {
    label_->GetElement()->SetBackgroundColor(background);
  }
  PlaceParts();
  button_->UpdateAppearance();
}

void CPopupSelect::ApplyOwnAttribute(const AttributeRecord& attribute) {
  switch (attribute.id) {
    case ATTR_TEXT_ALIGN: labelAlignment_ = attribute.Align(); break;
    case ATTR_IMAGE_FILE: button_->SetStateImage(LOOK_NORMAL, attribute.Guid(), 0); break;
    case ATTR_IMAGE_FILE_FOCUSED: button_->SetStateImage(LOOK_FOCUSED, attribute.Guid(), 0); break;
    case ATTR_IMAGE_FILE_HOVER: button_->SetStateImage(LOOK_HOVER, attribute.Guid(), 0); break;
    case ATTR_LABEL_X: label_->GetElement()->SetX(attribute.Int()); break;
    case ATTR_LABEL_INSET: label_->SetRightInset(attribute.Int()); break;
    case ATTR_MAY_OPEN_UPWARD: mayOpenUpward_ = attribute.Flag(); break;
    case ATTR_POPUP_BUTTON_HEIGHT: button_->GetElement()->SetHeight(attribute.Int()); break;
    case ATTR_POPUP_BUTTON_WIDTH: button_->GetElement()->SetWidth(attribute.Int()); break;
    case ATTR_FOCUSABLE:
      if (attribute.Flag()) {
        button_->SetFocusable(true);
        list_->SetFocusable(true);
      }
      break;
    default: break;
  }
}

void CPopupSelect::PlaceParts() {
  const CElement* outer = GetElement();
  CElement* label = label_->GetElement();
  CElement* button = button_->GetElement();
  const int width = outer->GetWidth();
  const int height = outer->GetHeight();

  label->SetWidth(std::max(width - 6 * outer->GetMarginX() - button->GetWidth() - label->GetX(), 0));
  label->SetY(AlignedOffset(labelAlignment_, height - 2 * outer->GetMarginY() - label->GetHeight()));
  button->SetPosition(width - 3 * outer->GetMarginX() - button->GetWidth(),
                      (height - button->GetHeight()) / 2 - outer->GetMarginY());
  list_->GetElement()->SetWidth(width);
}

void CPopupSelect::OnWidthChanged() {
  CLeafWidget::OnWidthChanged();
  PlaceParts();
}

void CPopupSelect::OnHeightChanged() {
  CLeafWidget::OnHeightChanged();
  PlaceParts();
}

// ---- The value ----

void CPopupSelect::SetValueKind(ValueKind kind) {
  CLeafWidget::SetValueKind(kind);
  list_->SetValueKind(kind);
}

void CPopupSelect::SetDataKind(DataKind kind) {
  CLeafWidget::SetDataKind(kind);
  list_->SetDataKind(kind);
}

void CPopupSelect::SetValueData(ValueData data) {
  CLeafWidget::SetValueData(data);
  listBound_ = open_;
  if (!open_) return;
  list_->SetValueData(std::move(data));
  PlaceList();
}

void CPopupSelect::BindList() const {
  if (std::exchange(listBound_, true)) return;
  const OptionsData* data = GetValueData<OptionsData>();
  list_->SetValueData(data ? ValueData(*data) : ValueData());
  if (!GetValue().IsEmpty()) list_->SetValue(GetValue());
}

COptionList* CPopupSelect::GetList() const {
  BindList();
  return list_;
}

void CPopupSelect::SetValue(const TypedValue& value) {
  CLeafWidget::SetValue(value);
  if (listBound_) list_->SetValue(value);
  if (open_) list_->FocusSelectedRow();

  const size_t index = GetValueKind() == VALUE_ONE_OF ? static_cast<uint16_t>(value.AsNumber()) : 0;
  const OptionsData* data = GetValueData<OptionsData>();
  if (!data || index >= data->options.size()) return;

  RestoreColors();
  const std::u16string_view text = TakeOnLookOf(*data, data->options[index]);
  if (!text.empty()) label_->SetText(text);
  PlaceParts();
  UpdateFrameAndButton();
  UpdateAppearance();
}

// Applies the status marker or the option's markup, and gives the text that is left to show.
std::u16string_view CPopupSelect::TakeOnLookOf(const OptionsData& data, std::u16string_view option) {
  const auto marker = GetValueKind() == VALUE_ONE_OF ? FindStatusMarker(data) : std::nullopt;
  statusMode_ = marker && marker->active;
  if (statusMode_) {
    OverrideTextColor(marker->color);
    return marker->text;
  }

  const auto markup = ParseColorMarkup(option);
  if (!markup) return data.title.empty() ? option : data.title;
  if (!markup->text.empty()) {
    OverrideTextColor(markup->textColor);
    for (const Look look : {LOOK_NORMAL, LOOK_FOCUSED, LOOK_HOVER_FOCUSED}) {
      AppearanceOf(look).fillColor = markup->backgroundColor;
    }
  }
  return markup->text;
}

// ---- The look ----

void CPopupSelect::SaveColors() {
  for (size_t look = 0; look < LOOK_COUNT; ++look) savedColors_[look] = AppearanceOf(static_cast<Look>(look));
}

void CPopupSelect::RestoreColors() {
  for (size_t look = 0; look < LOOK_COUNT; ++look) AppearanceOf(static_cast<Look>(look)) = savedColors_[look];
}

void CPopupSelect::OverrideTextColor(kit::Color color) {
  for (const Look look : {LOOK_NORMAL, LOOK_FOCUSED, LOOK_HOVER, LOOK_HOVER_FOCUSED}) {
    AppearanceOf(look).textColor = color;
  }
}

void CPopupSelect::UpdateFrameAndButton() {
  CElement* outer = GetElement();
  if (outer->GetDrawShadow() == statusMode_) outer->SetDrawShadow(!statusMode_);
  if (outer->GetDrawOutline() == statusMode_) outer->SetDrawOutline(!statusMode_);
  button_->SetState(statusMode_ ? WIDGET_HIDDEN : GetState());
  ShowGreyedAsFaded(button_->GetElement());
}

void CPopupSelect::SetState(WidgetState state) {
  if (state != WIDGET_NORMAL) Close();
  CLeafWidget::SetState(state);
  UpdateFrameAndButton();
}

// A look counts only if it was given a text colour.
Look CPopupSelect::ShownLook() const {
  const auto given = [this](Look look) { return AppearanceOf(look).textColor != 0; };
  if (GetState() == WIDGET_GREYED && given(LOOK_GREYED)) return LOOK_GREYED;
  if (IsHovered() && given(LOOK_HOVER)) return IsFocused() ? LOOK_HOVER_FOCUSED : LOOK_HOVER;
  return IsFocused() && given(LOOK_FOCUSED) ? LOOK_FOCUSED : LOOK_NORMAL;
}

void CPopupSelect::UpdateAppearance() {
  const Look look = ShownLook();
  const Appearance& appearance = AppearanceOf(look);
  if (appearance.outlineColor != 0) SetOutlineColor(appearance.outlineColor);
  if (appearance.fillColor != 0) SetFillColor(appearance.fillColor);

  kit::Color color = appearance.textColor;
  if (color == 0 && look == LOOK_HOVER_FOCUSED) color = AppearanceOf(LOOK_HOVER).textColor;
  ShowTextColor(label_->GetElement(), color);
}

// ---- Opening and closing ----

void CPopupSelect::Open() {
  BindList();
  CElement* list = list_->GetElement();
  PlaceList();
  list->SetVisible(true);
  list->SetFocusable(true);
  list->SetAcceptsPointer(true);
  list_->FocusSelectedRow();

  list->BringToFront();
  if (CElement* row = GetElement()->GetListeningAncestor()) row->BringToFront();
  GetElement()->BringToFront();
  open_ = true;
  GetApplication().SetLiveRefreshAllowed(false);
}

void CPopupSelect::PlaceList() {
  const CElement* outer = GetElement();
  CElement* list = list_->GetElement();
  const CElement* row = outer->GetListeningAncestor();
  const CElement* container = row && mayOpenUpward_ ? row->GetListeningAncestor() : nullptr;

  list_->FitWithin(0);
  int y = outer->GetHeight() + ScaleY(GAP_BELOW);
  if (container) {
    const int top = outer->OffsetYOf(container);
    const int roomBelow = top + container->GetHeight() - y;
    const int roomAbove = -top - ScaleY(GAP_ABOVE);
    // With no room for all of it on either side, it takes the larger and scrolls: what it covers must never be the
    // field that it belongs to, nor may the container cut it off.
    if (list->GetHeight() > roomBelow) {
      if (list->GetHeight() > roomAbove) list_->FitWithin(std::max(roomAbove, roomBelow));
      if (roomAbove > roomBelow) y = -list->GetHeight() - ScaleY(GAP_ABOVE);
    }
  }
  list->SetPosition(0, y);
}

void CPopupSelect::HideList() {
  CElement* list = list_->GetElement();
  list->SetVisible(false);
  list->SendToBack();
  list->SetFocusable(false);
  list->SetAcceptsPointer(false);
}

void CPopupSelect::Close() {
  if (!std::exchange(open_, false)) return;
  HideList();
  // Plus and minus go on from the option in force, not from a row that was only looked at.
  list_->FocusSelectedRow();
  GetApplication().SetLiveRefreshAllowed(true);

  CElement* parent = GetElement()->GetParent();
  if (parent && parent->GetLayout()) parent->GetLayout()->ApplyChildOrder(*parent);
  GetElement()->NotifyAncestor(NOTIFY_RELAYOUT);
  GetElement()->NotifyAncestor(NOTIFY_POPUP_CLOSED);
}

// ---- Input ----

void CPopupSelect::OnButtonEvent(const WidgetEvent& event) {
  if (event.code == EVENT_CLICK) Toggle();
}

void CPopupSelect::Toggle() {
  if (open_) {
    Close();
    return;
  }
  const auto keepAlive = KeepAlive();
  // It is through the focus that an open list hears of keys, and of clicks elsewhere.
  if (!IsFocused()) GetApplication().SetFocusAll(GetElement());
  if (IsActive()) Open();
}

void CPopupSelect::OnListEvent(const WidgetEvent& event) {
  const auto keepAlive = KeepAlive();
  Close();
  if (event.code == EVENT_CLICK) SendEvent(EVENT_CLICK, event.extra);
}

void CPopupSelect::OnClick(const PointerEvent& event) {
  if (IsActive() && !list_->GetElement()->Contains(event.target)) Toggle();
}

void CPopupSelect::OnPointerUpOutside(const PointerEvent& event) {
  if (event.target && event.target != button_->GetElement() && !list_->GetElement()->Contains(event.target)) Close();
}

void CPopupSelect::OnFocusLost() {
  CLeafWidget::OnFocusLost();
  Close();
}

bool CPopupSelect::OnKey(ActionCode action) {
  if (open_) {
    if (action != ACTION_LEFT && action != ACTION_RIGHT) return list_->OnKey(action);
    Close();
    return true;
  }
  // A question can be greyed while it has the focus.
  if (!IsActive()) return CLeafWidget::OnKey(action);
  if (action == ACTION_PLUS || action == ACTION_MINUS) return GetList()->OnKey(action);
  if (action != ACTION_ENTER) return CLeafWidget::OnKey(action);
  Open();
  return true;
}
