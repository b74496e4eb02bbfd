// From an image in memory to the reset, for each of the three ways by which an image arrives. ZY Flash is the active
// page. These return only when the firmware was not updated, and have then told the user why.
#pragma once

#include "platform/bytes.h"

enum class ImageSource { Drive, Download };

void ConfirmAndFlash(ByteSpan image, ImageSource source);
// Asks nothing.
void FlashFromCapsuleHob();

[[noreturn]] void ColdReset();
