// Asks which fans of a group are to share a profile.
#pragma once

#include <vector>

#include "pages/fan/fan_list.h"

// `fan` must belong to a group, and is always among the chosen. None after Cancel.
std::vector<const FanListEntry*> RunFanGroupDialog(const FanListEntry& fan);
