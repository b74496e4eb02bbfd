// The board's part in a firmware update: the boot modes that start with the flash utility, and the resident update
// driver.
#pragma once

#include "platform/bytes.h"

namespace board {

// Replaces the hand-off blocks with a copy that has this mode and, unless it is empty, the capsule, which must stay
// where it is. Setup then opens without a key being pressed.
void EnterBootMode(uint32_t mode, ByteSpan capsule = {});

// It only names the running firmware: an image is written by the driver that it carries.
void InstallResidentUpdateDriver();

}  // namespace board
