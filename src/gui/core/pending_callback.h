// Work that is put off to the end of a pass of the message loop. However often it is triggered, it runs once.
// Controls make theirs with CControl::Observe or CControl::MakePendingCallback.
#pragma once

#include <functional>

#include "platform/ref.h"

class CPendingCallback : public RefCounted {
 public:
  explicit CPendingCallback(std::function<void()> work);
  ~CPendingCallback() override;

  void Trigger();
  // Does the work at once.
  void Fire();
  // The work never runs again: for an owner that goes away while an element still holds the callback.
  void Cancel() { cancelled_ = true; }

 private:
  friend void RunPendingCallbacks();

  std::function<void()> work_;
  bool triggered_ = false;
  bool cancelled_ = false;
  CPendingCallback* previous_ = nullptr;
  CPendingCallback* next_ = nullptr;
};

// Fires the triggered callbacks, newest first, and then those that they triggered. The loop calls it once a pass; a
// widget calls it when it needs the effect of a size or focus change at once.
void RunPendingCallbacks();
