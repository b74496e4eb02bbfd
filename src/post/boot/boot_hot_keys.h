// The Key#### variables: keys that boot an option straight from the power-on screen.
#pragma once

#include <string>
#include <vector>

#include "engine/support/load_option.h"

// Rebuilds the list, and tells the operating system that hot keys are supported.
void LoadBootOptionHotKeys();
// Leaves out a key whose option is missing or has changed since the key was made.
void AddBootOptionHotKey(const std::u16string& variableName);
