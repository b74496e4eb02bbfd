// The hardware monitor beside the forms.
#pragma once

#include "pages/menu/menu_node.h"

// Fills the page container with the readings, and has it keep them up to date.
void BuildHardwareMonitorPanel(MenuNode& panel);
