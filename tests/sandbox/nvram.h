// The variable store. Non-volatile variables survive Machine::Restart.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uefi/base.h"
#include "sandbox/bytes.h"

namespace sandbox {

struct Variable {
  std::u16string name;
  EFI_GUID guid;
  uint32_t attributes;
  Bytes data;

  bool operator==(const Variable&) const = default;
};

class Nvram {
 public:
  static constexpr uint32_t PERSISTENT = 7;  // Non-volatile, with boot-service and runtime access.

  // A test's own access, which is not counted and never fails. Set can also make an empty variable.
  std::optional<Bytes> Get(std::u16string_view name, const EFI_GUID& guid) const;
  const Variable* Find(std::u16string_view name, const EFI_GUID& guid) const;
  void Set(std::u16string_view name, const EFI_GUID& guid, const Bytes& data, uint32_t attributes = PERSISTENT);
  void Delete(std::u16string_view name, const EFI_GUID& guid);
  const std::vector<Variable>& All() const;

  // None unless the variable has exactly the size of T.
  template <typename T>
  std::optional<T> GetValue(std::u16string_view name, const EFI_GUID& guid) const {
    const Variable* variable = Find(name, guid);
    if (!variable || variable->data.size() != sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, variable->data.data(), sizeof value);
    return value;
  }
  template <typename T>
  void SetValue(std::u16string_view name, const EFI_GUID& guid, const T& value, uint32_t attributes = PERSISTENT) {
    Set(name, guid, Bytes(BytesOf(value).begin(), BytesOf(value).end()), attributes);
  }

  // Since power was applied: every SetVariable call, and each variable that GetVariable was asked for (without data).
  const std::vector<Variable>& Writes() const;
  const std::vector<Variable>& Reads() const;
  // GetVariable calls of any kind, a size query too.
  size_t ReadCalls() const;
  // Empties both lists, which would otherwise grow for as long as a fuzz target's machine lasts.
  void ForgetAccesses();

  // Faults last until the next restart. 1 is the next write.
  void FailNthWrite(size_t n, EFI_STATUS status = EFI_DEVICE_ERROR);
  void FailWritesOf(std::u16string_view name, EFI_STATUS status = EFI_DEVICE_ERROR);
  void CutPowerAfterNthWrite(size_t n);
  void StopFailing();
};

}  // namespace sandbox
