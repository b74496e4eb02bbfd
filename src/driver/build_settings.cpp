// The one place for what a board maker sets; platform/build_settings.h says what each value means.
#include "platform/build_settings.h"

const char16_t BOARD_MODEL[] = u"VYR TREMBLOIR VII KARN";
const char16_t FIRMWARE_VERSION_MAJOR[] = u"25";
const char16_t FIRMWARE_VERSION_MINOR[] = u"01";
const char16_t FIRMWARE_DATE[] = u"07/12/2019";

const uint16_t PASSWORD_MULTIPLIER = 0x6D2B;
const char SECURE_ERASE_PASSWORD[] = "VyrWipe";
