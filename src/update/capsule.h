// The update image that the platform hands over in the flash-update boot mode.
#pragma once

#include "platform/bytes.h"

// Empty when there is none.
ByteSpan GetCapsuleFromHob();
