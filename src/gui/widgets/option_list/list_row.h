// A row of an option list: a text item that knows its index and hands its activation to whoever made it.
#pragma once

#include <functional>

#include "gui/widgets/text_item/text_item.h"

class CListRow : public CTextItem {
 public:
  using ClickRelay = std::function<void(uint32_t index)>;

  CListRow(CElement& parent, int width);

  void SetClickRelay(ClickRelay relay, uint32_t index);

  void ApplyAttributes(AttributeList attributes) override;
  void Activate() override;
  CElement* GetContentElement() override { return nullptr; }

  void OnClick(const PointerEvent& event) override;
  // Only the look changes: it is the list that has the focus.
  void OnFocusGained() override;

 private:
  ClickRelay relay_;
  uint32_t index_ = 0;
};
