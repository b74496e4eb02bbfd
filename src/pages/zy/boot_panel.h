// Boot Priority: the enabled boot options, which are dragged or moved with + and - into another order. Each move goes
// straight into the cached BootOrder, so the panel keeps nothing that could overwrite a later edit.
#pragma once

#include <functional>
#include <vector>

#include "pages/menu/menu_node.h"

class ZyBootPanel {
 public:
  // `onResize` hears whether the panel now takes the whole column.
  ZyBootPanel(MenuNode& page, std::function<void(bool)> onResize);

  // Builds the rows again if the cached order is no longer what they show.
  void Update();

 private:
  void BuildZyBootList();
  void ToggleZyBootListSize();
  void ApplyZyBootOrder(std::span<const uint16_t> order);

  MenuNode& panel_;
  MenuNode* sizeButton_ = nullptr;
  std::function<void(bool)> onResize_;
  std::vector<uint16_t> order_;
  bool expanded_ = false;
};
