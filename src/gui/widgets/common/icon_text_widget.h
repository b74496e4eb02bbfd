// What the button and the value field are made of: a label in a text element, which also shows the look's picture, and
// an icon beside it.
#pragma once

#include "gui/text/label.h"
#include "gui/widgets/common/leaf_widget.h"

class CIconTextWidget : public CLeafWidget {
 public:
  explicit CIconTextWidget(CElement& parent);

  CLabel* GetLabel() const { return label_; }
  CElement* GetIconElement() const { return icon_; }
  CElement* GetContentElement() override { return textElement_; }

  void ApplyAttributes(AttributeList attributes) override;
  void OnSelectionChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  static constexpr int DEFAULT_TEXT_WIDTH = 200;
  static constexpr int ICON_EDGE = 2;
  static constexpr int ICON_GAP = 5;

  // Takes a record that is the subclass's own, or that it reads differently; false leaves it to this class.
  virtual bool ApplyOwnAttribute(const AttributeRecord& attribute) = 0;

  IconPlacement GetIconPlacement() const { return iconPlacement_; }
  bool IsIconBesideText() const { return iconPlacement_ == ICON_BEFORE_TEXT || iconPlacement_ == ICON_AFTER_TEXT; }
  bool HasIcon() const;
  int GetTextWidth() const { return textWidth_; }
  bool FitsText() const { return textElement_->GetAutoSizeBoth(); }

  // For a widget that FitsText: these make it as wide as the text, or as the text and the icon.
  void FitToText(std::u16string_view text);
  void FitToTextAndIcon(std::u16string_view text);
  // For one that keeps its size: a text that is too long for the text element wraps.
  void ShowTextWithinBounds(std::u16string_view text);
  void PlaceIconBesideText();

  // Selected, and neither focused, hovered nor greyed. Such a widget shows a fainter form of its focused look.
  bool IsOnlySelected(Look look) const { return look == LOOK_NORMAL && IsSelected(); }
  // The look's picture or else its background colour, and the label's background.
  void ShowGround(Look look);
  void ShowIcon(Look look);
  void ShowTextAlpha(uint8_t alpha);
  uint8_t GetTextAlpha() const { return textAlpha_; }

 private:
  void ApplyLabelAttribute(const AttributeRecord& attribute);

  CElement* icon_;
  CElement* textElement_;
  CLabel* label_;
  IconPlacement iconPlacement_ = ICON_NONE;
  int textWidth_ = DEFAULT_TEXT_WIDTH;
  kit::Color labelBackground_ = 0;
  kit::Color focusedLabelBackground_ = 0;
  uint8_t textAlpha_ = 255;
};
