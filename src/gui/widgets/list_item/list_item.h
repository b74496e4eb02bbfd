// A list row that stands by itself: it takes the focus, and reports EVENT_CLICK for a click or Enter.
#pragma once

#include "gui/widgets/option_list/list_row.h"

class CListItem : public CListRow {
 public:
  // As wide as the parent.
  explicit CListItem(CElement& parent);

  bool OnKey(ActionCode action) override;
  void OnFocusGained() override { SharedWidgetFocusGained(); }
};
