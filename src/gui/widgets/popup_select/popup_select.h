// The drop-down of a one-of question: the chosen option's text, a button, and an option list that opens beneath them.
// It is bound like COptionList and reports only EVENT_CLICK with the row's index, after the list has closed. The
// text changes when the owner sets the new value.
#pragma once

#include <array>

#include "gui/widgets/common/leaf_widget.h"

class CButton;
class COptionList;

class CPopupSelect : public CLeafWidget {
 public:
  explicit CPopupSelect(CElement& parent);
  ~CPopupSelect() override;

  bool IsOpen() const { return open_; }
  CLabel* GetLabel() const { return label_; }
  CButton* GetButton() const { return button_; }
  // Lays out the options first if they are not yet.
  COptionList* GetList() const;

  void ApplyAttributes(AttributeList attributes) override;
  void SetValueKind(ValueKind kind) override;
  void SetDataKind(DataKind kind) override;
  void SetValue(const TypedValue& value) override;
  void SetValueData(ValueData data) override;
  void SetState(WidgetState state) override;
  CElement* GetContentElement() override;
  void UpdateAppearance() override;

  void OnPointerUpOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnNotify(Notification /*code*/) override {}

 private:
  void ApplyOwnAttribute(const AttributeRecord& attribute);
  void PlaceParts();

  void SaveColors();
  void RestoreColors();
  void OverrideTextColor(kit::Color color);
  std::u16string_view TakeOnLookOf(const OptionsData& data, std::u16string_view option);
  void UpdateFrameAndButton();
  Look ShownLook() const;

  void BindList() const;
  void Open();
  void PlaceList();
  void HideList();
  void Close();
  void Toggle();
  void OnButtonEvent(const WidgetEvent& event);
  void OnListEvent(const WidgetEvent& event);

  CLabel* label_;
  CButton* button_;
  COptionList* list_;
  // As the attributes left them; an option's markup overrides them for as long as that option is shown.
  std::array<Appearance, LOOK_COUNT> savedColors_;
  Alignment labelAlignment_ = ALIGN_CENTER;
  bool open_ = false;
  // The options wait to be laid out in the list until it is first needed: most drop-downs are never opened, and a
  // list of languages would measure every name in its own script.
  mutable bool listBound_ = true;
  bool statusMode_ = false;
  bool mayOpenUpward_ = true;
};
