// Apart from the rest of platform/hardware.h, because the virtual board's driver reads the real counter too.
#include "platform/hardware.h"

uint64_t ReadTimeStampCounter() { return __builtin_ia32_rdtsc(); }
