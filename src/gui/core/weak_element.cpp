#include "gui/core/weak_element.h"

#include "gui/core/element.h"

void WeakElement::Watch(CElement* element) {
  if (element == element_) return;

  if (element_) {
    (previous_ ? previous_->next_ : element_->watchers_) = next_;
    if (next_) next_->previous_ = previous_;
  }
  element_ = element;
  previous_ = nullptr;
  next_ = element ? std::exchange(element->watchers_, this) : nullptr;
  if (next_) next_->previous_ = this;
}
