// The tree of the secure-erase page: a table with a row for each drive, a warning, and a way out.
#pragma once

#include "pages/menu/menu_node.h"
#include "pages/secure_erase/erase_device.h"

// The rows read the devices again whenever they are refreshed.
std::unique_ptr<MenuNode> BuildSecureErasePage(const EraseDeviceList& devices, void (*onDevice)(EraseDevice&),
                                               void (*onExit)());
