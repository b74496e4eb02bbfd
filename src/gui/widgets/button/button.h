// A pressable text with an optional icon: the pages' buttons, menu entries and tabs, and a part of other widgets.
//
// It reports EVENT_CLICK, EVENT_FOCUS_IN and EVENT_FOCUS_OUT and, with ATTR_REPORT_HOVER, EVENT_HOVER and
// EVENT_HOVER_END. With ATTR_ACTIVATE_ON_FOCUS a click reports EVENT_CLICK with CLICK_AFTER_FOCUS as well.
#pragma once

#include "gui/widgets/common/icon_text_widget.h"

class CButton : public CIconTextWidget {
 public:
  using CIconTextWidget::CIconTextWidget;

  // Shows a text without binding a value.
  void SetButtonText(std::u16string_view text);
  // The pictures of the hover look and of the focused look, in that order. With id 0 the GUID names a picture file.
  void SetCheckedImage(const EFI_GUID& guid, uint16_t id) { SetStateImage(LOOK_HOVER, guid, id); }
  void SetHoverImage(const EFI_GUID& guid, uint16_t id) { SetStateImage(LOOK_FOCUSED, guid, id); }

  void SetValue(const TypedValue& value) override;
  void Activate() override;
  void UpdateAppearance() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;

 private:
  bool ApplyOwnAttribute(const AttributeRecord& attribute) override;
  void LayOutTextOnly(std::u16string_view text);
  void LayOutIconAbove(std::u16string_view text);
  void LayOutIconBeside(std::u16string_view text);
  void FireButtonClick();
  void ReportHoverEnd();

  bool activateOnFocus_ = false;
  bool clickWhenNotFocusable_ = false;
  bool reportHover_ = false;
};
