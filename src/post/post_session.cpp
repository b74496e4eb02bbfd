#include "post/post_session.h"

#include "engine/support/nvram.h"

namespace {

PostSession session;

}  // namespace

PostSession& CurrentPost() { return session; }

uint32_t ReadBootFlow() { return ReadNvramValue<uint32_t>(u"BootFlow", BootFlowGuid).value_or(BOOT_FLOW_NORMAL); }
