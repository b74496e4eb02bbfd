// How far the machine has come between power-on and boot. The post layer moves it on; every layer may read it.
#pragma once

#include "platform/uefi/post_services.h"

struct PostProgress {
  PostPhase status = POST_STATUS_INSTALLED;  // the external post UI reads it at its address
  uint64_t flowNesting = 0;                  // how many calls of RunPostFlow are under way
};
// Owned by the power-on flow for as long as the driver stays. Other drivers' calls of the post services and the
// external post UI reach it with no argument of ours.
inline PostProgress Post;
