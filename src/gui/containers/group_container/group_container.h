// Widgets that belong together, such as the prompt and the value of a row. The column layout packs them, and a strip
// behind them lights up while one of them has the focus or the pointer.
//
// Reports EVENT_GROUP_FOCUS.
#pragma once

#include "gui/containers/column_layout/column_layout.h"
#include "gui/containers/container.h"

// ATTR_LAYOUT_MODE and ATTR_CLICK_TO_CONTROL.
enum GroupMode : int {
  GROUP_PLAIN = 0,        // the enclosing container gets all keys
  GROUP_KEEPS_TAB = 1,    // Left, Right and Tab go round the children
  GROUP_KEEPS_SIDES = 2,  // Left and Right do
  GROUP_BUTTON_ROW = 3,   // the same, and the children are packed from the bottom right
};

class CGroupContainer final : public CContainer {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CGroupContainer");

  explicit CGroupContainer(CElement& parent);

  // ATTR_LAYOUT_*. With ATTR_AUTO_HEIGHT the height follows the children, at the end of the pass that changed them.
  void ApplyAttributes(AttributeList attributes) override;
  CElement* GetContentElement() override { return content_; }

  bool OnKey(ActionCode /*action*/) override { return false; }
  void OnClick(const PointerEvent& event) override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnNotify(Notification code) override;

 private:
  bool IsHeightStale() const;
  void FitWithSiblings();
  void Navigate(Notification code, Direction direction, bool staysInside);
  void OnChildFocusGained();
  void OnChildFocusLost();
  void Highlight(kit::Color color);
  void RemoveHighlight();

  CElement* highlight_;
  CElement* content_;
  CColumnLayout* layout_;
  CPendingCallback* heightWatch_ = nullptr;
  int fittedHeight_ = CColumnLayout::NOT_MEASURED;
  int mode_ = GROUP_PLAIN;
  bool clickToControl_ = false;
};
