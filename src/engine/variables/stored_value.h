// Reads a setup variable from where it is stored.
#pragma once

#include <optional>

#include "platform/pool.h"

// Empty when the store has no value or refuses to give it. Nothing when there was no memory for the value: whoever
// lets a default stand in for an absent value must tell the two apart, or a save would overwrite the user's.
std::optional<PoolBuffer> ReadStoredValue(uint32_t index);
