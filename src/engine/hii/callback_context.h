// How BrowserCallback knows that the engine has called the driver that is now calling back, and about what.
#pragma once

#include <cstdint>

#include "platform/scope_exit.h"
#include "platform/uefi/hii_database.h"

// Set while the engine is inside another driver's ExtractConfig, RouteConfig or Callback.
inline bool FormCallbackActive = false;
// Set while defaults load and while all questions are called back.
inline bool LoadingDefaults = false;

// Sets a flag for a scope, then puts back what it was.
class ScopedFlag : ScopedValue<bool> {
 public:
  explicit ScopedFlag(bool& flag) : ScopedValue(flag, true) {}
};

struct CallbackContext {
  EFI_HII_HANDLE hiiHandle = nullptr;
  uint32_t variableIndex = 0;
};
inline CallbackContext CurrentCallbackContext;

// Makes a context current for a scope. Scopes nest to any depth.
class ScopedCallbackContext : ScopedValue<CallbackContext> {
 public:
  ScopedCallbackContext(EFI_HII_HANDLE hiiHandle, uint32_t variableIndex)
      : ScopedValue(CurrentCallbackContext, {hiiHandle, variableIndex}) {}
};
