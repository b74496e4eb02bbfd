// The requests that the power-on screen, its keys, the flow and the front end share. Post.status is declared by the
// engine, which reads it too; the boot flow that the keys ask for is kept by the power-on session.
#pragma once

#include <cstdint>

#include "engine/support/post_status.h"
#include "platform/uefi/post_flow.h"
#include "post/layer_functions.h"
#include "post/post_session.h"

// 1 in the variable EnterZyUpdate opens setup, on the update utility, until that clears it.
inline constexpr EFI_GUID EnterZyUpdateGuid = Guid("96569704-FCF8-4D11-9972-95C0E1FF65B7");

inline bool HasPostRequest() {
  return CurrentPost().setupRequested || CurrentPost().pendingBootFlow != BOOT_FLOW_NORMAL;
}
