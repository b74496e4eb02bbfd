// A function with a stack of its own, which can be left in the middle and taken up again.
#pragma once

#include <cstddef>
#include <functional>

namespace sandbox {

class Fibre {
 public:
  explicit Fibre(std::function<void()> body);
  Fibre(const Fibre&) = delete;
  Fibre& operator=(const Fibre&) = delete;
  ~Fibre();  // An unfinished body is dropped without unwinding, as by a loss of power.

  void Resume();  // Returns when the body yields or ends.
  void Yield();   // Called by the body.
  bool Finished() const { return finished_; }

 private:
  static void Main();

  std::function<void()> body_;
  std::byte* stack_;
  void* stackPointer_;
  void* callerStackPointer_ = nullptr;
  const void* callerStack_ = nullptr;
  size_t callerStackSize_ = 0;
  bool finished_ = false;
};

}  // namespace sandbox
