#include "gui/containers/kolt_setup_page_container/kolt_setup_page_container.h"

#include "gui/containers/horizontal_list_container/horizontal_list_container.h"

CKoltSetupPageContainer::CKoltSetupPageContainer(CElement& parent) : CPageContainer(parent) { SetClassTag(CLASS_TAG); }

void CKoltSetupPageContainer::OnNotify(Notification code) {
  if (!GetElement()->GetParent()) return;
  switch (code) {
    case NAV_LEFT: SendToTabBar(ACTION_LEFT); break;
    case NAV_RIGHT: SendToTabBar(ACTION_RIGHT); break;
    case NAV_TAB: PassOn(code); break;
    case NOTIFY_FOCUS_GAINED:
      OnChildFocusGained();
      ReportFocusedItem();
      break;
    default: break;
  }
}

void CKoltSetupPageContainer::SendToTabBar(ActionCode action) {
  // A bar that does not wrap sends Left back up from its first tab.
  if (inTabBar_) return;
  for (CElement* child : GetElement()->Children()) {
    if (!ControlOf<CHorizontalListContainer>(child)) continue;
    inTabBar_ = true;
    child->OnKey(action);
    inTabBar_ = false;
    return;
  }
}

void CKoltSetupPageContainer::ReportFocusedItem() {
  if (!ControlOf<CPageContainer>(GetCurrentItem())) return;
  const CElement* item = GetCurrentItem()->GetActiveChild();
  while (item && item->GetActiveChild()) item = item->GetActiveChild();
  if (const CWidget* widget = WidgetOf(item)) SendEvent(EVENT_ITEM_FOCUSED, FocusedItem{widget->GetCallbackContext()});
}
