// The frame of the boot-order and BBS menu pages: a back button, a title, a hint and a list of devices.
#pragma once

#include "pages/boot_order/boot_rows.h"
#include "pages/menu/menu_node.h"

class DeviceListPage {
 public:
  // `onLeave` runs when the user has confirmed the back button or Escape.
  DeviceListPage(uint16_t titleId, uint16_t headingId, uint16_t hintId, WidgetType listType, void (*onLeave)());

  MenuNode& List();
  MenuNode& AddRow(std::u16string_view name, DeviceKind kind);
  // Makes it the active page, in place of the last such page.
  void Show();

 private:
  std::unique_ptr<MenuNode> root_;
};
