// A stand-in for a platform's own power-on user interface. It shows nothing, and notes the dialogs it is asked for.
#pragma once

#include <map>
#include <vector>

#include "platform/uefi/external_post_ui.h"
#include "sandbox/machine.h"

namespace sandbox {

// Only one exists at a time.
class ExternalPostUi {
 public:
  static constexpr EFI_STATUS ANSWER = EFI_WARN_WRITE_FAILURE;  // which no built-in dialog gives

  struct Call {
    size_t slot;
    std::vector<uint64_t> arguments;

    bool operator==(const Call&) const = default;
  };

  explicit ExternalPostUi(Machine& machine) {
    calls.clear();
    shared.clear();
    protocol_.ShowMessageBox = Record<0>;
    protocol_.StartProgressBar = Record<1>;
    protocol_.StepProgressBar = Record<2>;
    protocol_.ShowInfoBox = Record<4>;
    protocol_.ShowPopupMenu = Record<5>;
    protocol_.ShowMessageBoxEx = Record<6>;
    protocol_.ShowProgressBox = Record<7>;
    protocol_.ShowTextEntryBox = Record<8>;
    protocol_.Initialize = Accept;
    protocol_.ShareItem = Share;
    protocol_.PromptPassword = GrantAccess;
    machine.Install(ExternalPostUiProtocol::GUID, &protocol_);
  }

  static inline std::vector<Call> calls;
  // The addresses that the driver shared, by item.
  static inline std::map<uint32_t, void*> shared;

 private:
  template <size_t SLOT, typename... Args>
  static EFI_STATUS EFIAPI Record(Args... arguments) {
    calls.push_back({SLOT, {uint64_t(arguments)...}});
    return ANSWER;
  }

  template <typename... Args>
  static EFI_STATUS EFIAPI Accept(Args...) {
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Share(uint32_t item, uint8_t, void* address, uint64_t) {
    shared[item] = address;
    return EFI_SUCCESS;
  }

  static uint32_t EFIAPI GrantAccess(uint32_t, uint64_t*, uint64_t) { return 2; }

  ExternalPostUiProtocol protocol_ = {};
};

}  // namespace sandbox
