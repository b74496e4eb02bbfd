// The page that holds the tab bar, a horizontal list, and the pages of the tabs. Left and Right change the tab wherever
// the focus is.
//
// Reports EVENT_ITEM_FOCUSED when an item of a tab's page gains the focus.
#pragma once

#include "gui/containers/page_container/page_container.h"

class CKoltSetupPageContainer final : public CPageContainer {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CKoltSetupPageContainer");

  explicit CKoltSetupPageContainer(CElement& parent);

  bool OnKey(ActionCode /*action*/) override { return false; }
  void OnNotify(Notification code) override;

 private:
  void SendToTabBar(ActionCode action);
  void ReportFocusedItem();

  bool inTabBar_ = false;
};
