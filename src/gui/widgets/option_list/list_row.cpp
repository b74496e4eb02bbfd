#include "gui/widgets/option_list/list_row.h"

#include "gui/text/label.h"

namespace {

constexpr int TRAILING_INSET = 10;

}  // namespace

CListRow::CListRow(CElement& parent, int width) : CTextItem(parent) {
  CElement* outer = GetElement();
  outer->SetWidth(width);
  outer->SetNeedsRender(false);
  outer->SetFocusable(true);

  GetLabel()->SetVerticalAlignment(ALIGN_CENTER);
  GetLabel()->SetRightInset(TRAILING_INSET);
  GetLabel()->GetElement()->SetForegroundColor(kit::WHITE);
  AppearanceOf(LOOK_NORMAL).textColor = kit::WHITE;
}

void CListRow::SetClickRelay(ClickRelay relay, uint32_t index) {
  relay_ = std::move(relay);
  index_ = index;
}

void CListRow::ApplyAttributes(AttributeList attributes) {
  CTextItem::ApplyAttributes(attributes);
  CElement* label = GetLabel()->GetElement();
  label->SetAutoSizeHeight(true);
  label->SetVAlign(ALIGN_CENTER);
  if (const CElement* parent = GetElement()->GetParent()) label->SetWidth(parent->GetWidth());
}

void CListRow::Activate() {
  if (!relay_ || !IsActive()) return;
  const auto keepAlive = KeepAlive();
  relay_(index_);
}

void CListRow::OnClick(const PointerEvent& /*event*/) { Activate(); }

void CListRow::OnFocusGained() {
  SetFocused(true);
  UpdateAppearance();
}
