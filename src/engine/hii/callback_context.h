// How BrowserCallback knows that the engine has called the driver that is now calling back, and about what.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/uefi/base.h"

// Set while the engine is inside another driver's ExtractConfig, RouteConfig or Callback.
inline bool FormCallbackActive = false;
// Set while defaults load and while all questions are called back.
inline bool LoadingDefaults = false;

// Sets a flag for a scope, then puts back what it was.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ScopedFlag(const ScopedFlag&) = delete;
  ~ScopedFlag() { flag_ = was_; }

 private:
  bool& flag_;
  bool was_;
};

struct CallbackContext {
  EFI_HII_HANDLE hiiHandle = nullptr;
  uint32_t variableIndex = 0;
};
inline CallbackContext CurrentCallbackContext;

// Makes a context current for a scope. Scopes nest to any depth.
class ScopedCallbackContext {
 public:
  ScopedCallbackContext(EFI_HII_HANDLE hiiHandle, uint32_t variableIndex)
      : outer_(std::exchange(CurrentCallbackContext, {hiiHandle, variableIndex})) {}
  ScopedCallbackContext(const ScopedCallbackContext&) = delete;
  ~ScopedCallbackContext() { CurrentCallbackContext = outer_; }

 private:
  CallbackContext outer_;
};
