// A pointer to an element that does not keep it alive and becomes null when the element is destroyed. Use it for any
// element that the holder does not own: pages are torn down while others still point into them.
#pragma once

class CElement;

class WeakElement {
 public:
  constexpr WeakElement() = default;
  WeakElement(CElement* element) { Watch(element); }
  WeakElement(const WeakElement& other) { Watch(other.element_); }
  ~WeakElement() { Watch(nullptr); }

  WeakElement& operator=(CElement* element) {
    Watch(element);
    return *this;
  }
  WeakElement& operator=(const WeakElement& other) { return *this = other.element_; }

  CElement* Get() const { return element_; }
  operator CElement*() const { return element_; }
  CElement* operator->() const { return element_; }

 private:
  void Watch(CElement* element);

  CElement* element_ = nullptr;
  WeakElement* previous_ = nullptr;  // the other watchers of the same element
  WeakElement* next_ = nullptr;
};
