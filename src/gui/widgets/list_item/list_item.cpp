#include "gui/widgets/list_item/list_item.h"

CListItem::CListItem(CElement& parent) : CListRow(parent, parent.GetWidth()) {
  SetClickRelay([this](uint32_t /*index*/) { SendClickEvent(); }, 0);
}

bool CListItem::OnKey(ActionCode action) {
  if (action == ACTION_TAB) return false;
  if (action != ACTION_ENTER) return CWidget::OnKey(action);
  Activate();
  return true;
}
