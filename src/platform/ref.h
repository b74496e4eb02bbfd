// Reference-counted objects. An object is born with no references and dies with its last `Ref`.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() const { ++references_; }
  void Release() const {
    if (--references_ != 0) return;
    // A reference taken and dropped by the destructor must not destroy the object again.
    references_ = DYING;
    delete this;
  }
  int ReferenceCount() const { return references_; }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  static constexpr int DYING = 1 << 30;
  mutable int references_ = 0;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <std::derived_from<T> U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  ~Ref() {
    if (object_) object_->Release();
  }

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  operator T*() const { return object_; }

 private:
  T* object_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}
