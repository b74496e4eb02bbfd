#include "engine/post_calls.h"
#include "post/flow/consoles.h"
#include "post/flow/post_state.h"
#include "post/logo/bgrt.h"

PostStateAddresses GetPostStateAddresses() {
  return {&PostGraphicsOutput, &QuietBootFlag, {&BgrtTable, &BgrtTableKey}};
}
