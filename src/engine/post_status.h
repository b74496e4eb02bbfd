// How far the machine has come between power-on and boot. The post layer moves it on; every layer may read it.
#pragma once

#include "platform/uefi/post_services.h"

inline PostPhase PostStatus = POST_STATUS_INSTALLED;
// How many calls of RunPostFlow are under way.
inline uint64_t RunPostFlowNesting = 0;
