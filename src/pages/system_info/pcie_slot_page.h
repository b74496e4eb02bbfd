// The rows of the page that shows which PCIe slots hold graphics cards.
#pragma once

#include <memory>
#include <vector>

#include "pages/menu/menu_node.h"

// A group for each slot, laid out for a row list of that width in design units.
std::vector<std::unique_ptr<MenuNode>> BuildPcieSlotInfoPage(int rowWidth);

// The page's help text: which slots to use.
uint16_t PcieSlotHelpId();
