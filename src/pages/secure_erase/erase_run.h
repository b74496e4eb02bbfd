// The way from a chosen drive to its erasure: the questions, the progress box, and the result.
#pragma once

#include "pages/secure_erase/erase_device.h"

// Returns while the first question is on screen, so the device must outlive the dialogs. Each of them goes back to the
// active page. `onFailure` runs after an erase that failed, when the device's record may have changed.
void OnEraseDeviceSelected(EraseDevice& device, void (*onFailure)());

// As the popup of LBA formats shows it.
std::u16string LbaFormatText(uint8_t sectorSizeLog);
