#include "gui/core/pending_callback.h"

#include <utility>

namespace {

// Callbacks that keep triggering each other are left for the next pass, so that input is still read.
constexpr int MAX_WALKS = 32;

struct CPendingCallbackList {
  CPendingCallback* first = nullptr;
  bool pending = false;
};

CPendingCallbackList callbacks;

}  // namespace

CPendingCallback::CPendingCallback(std::function<void()> work)
    : work_(std::move(work)), next_(std::exchange(callbacks.first, this)) {
  if (next_) next_->previous_ = this;
}

CPendingCallback::~CPendingCallback() {
  (previous_ ? previous_->next_ : callbacks.first) = next_;
  if (next_) next_->previous_ = previous_;
}

void CPendingCallback::Trigger() {
  triggered_ = true;
  callbacks.pending = true;
}

void CPendingCallback::Fire() {
  const Ref<CPendingCallback> keepAlive(this);
  if (!cancelled_) work_();
}

void RunPendingCallbacks() {
  for (int walk = 0; walk < MAX_WALKS && std::exchange(callbacks.pending, false); ++walk) {
    // The reference keeps the callback in the list, whatever its work destroys.
    for (Ref<CPendingCallback> callback = callbacks.first; callback; callback = callback->next_) {
      if (std::exchange(callback->triggered_, false)) callback->Fire();
    }
  }
}
