#include "pages/menu/node_events.h"

#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "post/keys/gui_hot_keys.h"

namespace {

// By value: the handler may replace itself.
template <typename Handler, typename... Arguments>
void Call(Handler handler, const Arguments&... arguments) {
  if (handler) handler(arguments...);
}

// The handler of the item, or of the nearest one towards the root that has one.
template <typename Handler>
Handler Nearest(const MenuItem& item, Handler MenuItem::*handler) {
  for (const MenuNode* node = item.node; node; node = node->parent) {
    if ((*node->item).*handler) return (*node->item).*handler;
  }
  return nullptr;
}

void OnUnusedKey(MenuItem& item, const WidgetEvent& event) {
  const KeyCodeData key = GetApplication().GetCurrentKey();
  if (const auto onKey = Nearest(item, &MenuItem::onKey); onKey && onKey(event)) return;
  // The screen can be captured everywhere.
  if (!GetApplication().IsDialogOpen() || key.scanCode == SCAN_F12) DispatchGuiHotKey(key);
}

void OnCancel(MenuItem& item, const WidgetEvent& event) {
  if (const auto onCancel = Nearest(item, &MenuItem::onCancel)) return onCancel();
  if (event.Extra<UnusedKey>()) OnUnusedKey(item, event);
}

void OnRefresh(MenuItem& item, const WidgetEvent& event) {
  if (event.HasExtra()) {
    RunningSetup->refreshTickEnabled = event.Number() != REFRESH_PAUSE;
  } else if (&item.node->Root() == ShownPage()) {
    Call(item.onRefresh);
  }
}

void OnPageKey(MenuItem& item, const WidgetEvent& event) {
  // Everything towards the root is asked here, so the enclosing pages need not report the key again.
  *event.Extra<UnusedKey>()->handled = true;
  if (event.code == EVENT_CANCEL) return OnCancel(item, event);
  if (event.code == EVENT_CLICK && item.onClick) return Call(item.onClick, event);
  OnUnusedKey(item, event);
}

}  // namespace

void OnNodeWidgetEvent(MenuItem& item, const WidgetEvent& event) {
  if (!item.node) return;
  // Keys come with their action code as the event code, which can be that of an unrelated event.
  if (event.Extra<UnusedKey>()) return OnPageKey(item, event);
  if (event.Extra<PasswordKey>()) return Call(item.onKey, event);

  switch (event.code) {
    case EVENT_CLICK: return Call(item.onClick, event);
    case EVENT_CANCEL: return OnCancel(item, event);
    case EVENT_REFRESH: return OnRefresh(item, event);
    case EVENT_GROUP_FOCUS: return Call(item.onFocus, !event.HasExtra());
    case EVENT_FOCUS_IN:
    case EVENT_FOCUS_OUT: return Call(item.onFocus, event.code == EVENT_FOCUS_IN);
    case EVENT_HOVER:
    case EVENT_HOVER_END: return Call(item.onHover, event.code == EVENT_HOVER);
    case EVENT_EDIT_BEGIN: return Call(item.onEditBegin);
    case EVENT_HIGHLIGHT:
      if (const auto row = event.Number()) Call(item.onHighlight, *row);
      return;
    case EVENT_ITEM_FOCUSED:
      // The reported context may belong to a part of a widget, and so be no item.
      if (const MenuNode* focused = FindFocusedNode(*item.node)) RunningSetup->activeFocus = focused->item;
      return;
    case EVENT_FOCUS_REQUEST:
      if (item.question && item.node->parent) FocusNode(*item.node->parent);
      return;
  }
}
