#include "pages/secure_erase/secure_erase.h"

const uint32_t STORAGE_MODE_TOKEN = 270;
