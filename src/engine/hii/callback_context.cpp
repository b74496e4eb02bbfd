#include "engine/hii/callback_context.h"

namespace {

BrowsingState browsing;

}  // namespace

BrowsingState& Browsing() { return browsing; }
