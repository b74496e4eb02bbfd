// How BrowserCallback knows that the engine has called the driver that is now calling back, and about what.
#pragma once

#include <cstdint>

#include "platform/scope_exit.h"
#include "platform/uefi/hii_database.h"

// Sets a flag for a scope, then puts back what it was.
class ScopedFlag : ScopedValue<bool> {
 public:
  explicit ScopedFlag(bool& flag) : ScopedValue(flag, true) {}
};

struct CallbackContext {
  EFI_HII_HANDLE hiiHandle = nullptr;
  uint32_t variableIndex = 0;
};

// What the engine's calls into other drivers and the drivers' calls back share while the driver runs.
struct BrowsingState {
  bool inCallback = false;       // inside another driver's ExtractConfig, RouteConfig or Callback
  bool loadingDefaults = false;  // while defaults load and while all questions are called back
  bool inSetup = false;          // while the graphical front end runs
  // The page that the front end that runs shows, and moves; the engine acts on it when a driver's callback asks.
  uint16_t currentPage = 0;
  CallbackContext context;
};
// Owned by the HII module for as long as the driver stays: other drivers call the browser and the services with no
// argument of ours.
[[gnu::const]] BrowsingState& Browsing();

// Makes a context current for a scope. Scopes nest to any depth.
class ScopedCallbackContext : ScopedValue<CallbackContext> {
 public:
  ScopedCallbackContext(EFI_HII_HANDLE hiiHandle, uint32_t variableIndex)
      : ScopedValue(Browsing().context, {hiiHandle, variableIndex}) {}
};
