// Where the engine reaches the layers above it. The driver hands them in before anything of the engine runs.
#pragma once

#include <cstdint>

#include "engine/interfaces/hook_dispatch.h"

class FormPages;
class PostLayer;
class SetupPages;
class SetupView;

struct EngineLinks {
  PostLayer* post = nullptr;
  SetupPages* pages = nullptr;
  // The handlers of each hook, and the default of each hook whose entry a board may drop.
  HookEntries hooks;
  HookEntries hookDefaults;

  // Set by the pages, or the text view, for as long as they exist.
  FormPages* formPages = nullptr;
  SetupView* setupView = nullptr;
  // The page under which the top-level pages of other drivers' form sets are placed. The pages set it while they build
  // the page that lists them.
  uint16_t dynamicPageParent = 0;
};

// Owned by the driver's entry, which fills it first. It lives here because protocol calls, event callbacks and the
// hooks reach the engine without any argument of ours.
inline EngineLinks Links;
