// The boundary between firmware code and the sandbox: the calling convention, and whose memory `new` gives.
#pragma once

#include <utility>

#include "platform/uefi/base.h"
#include "sandbox/pool.h"

namespace sandbox {

// Says whether `new` gives host memory from now on, and returns what held before.
bool UseHostMemory(bool host);

// Makes a plain function a member of a service table or protocol.
template <auto FUNCTION, typename Result, typename... Arguments>
void Bind(Result(EFIAPI*& member)(Arguments...)) {
  struct Entry {
    static Result EFIAPI Call(Arguments... arguments) {
      const HostMemory host;
      return FUNCTION(arguments...);
    }
  };
  member = &Entry::Call;
}

// The same for a protocol's member that has no use for the protocol pointer.
template <auto FUNCTION, typename Result, typename Self, typename... Arguments>
void BindWithoutSelf(Result(EFIAPI*& member)(Self, Arguments...)) {
  struct Entry {
    static Result EFIAPI Call(Self, Arguments... arguments) {
      const HostMemory host;
      return FUNCTION(arguments...);
    }
  };
  member = &Entry::Call;
}

// For a member that has nothing to do here but give a status.
template <EFI_STATUS STATUS, typename... Arguments>
void BindStatus(EFI_STATUS(EFIAPI*& member)(Arguments...)) {
  struct Entry {
    static EFI_STATUS EFIAPI Call(Arguments...) { return STATUS; }
  };
  member = &Entry::Call;
}

// Calls from the sandbox into firmware code, whose allocations are counted.
template <typename Function, typename... Arguments>
auto CallOut(const Function& function, Arguments... arguments) {
  struct FirmwareMemory {
    bool wasHost = UseHostMemory(false);
    ~FirmwareMemory() { UseHostMemory(wasHost); }
  } scope;
  return function(arguments...);
}

}  // namespace sandbox
