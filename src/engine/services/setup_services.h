// The driver's SetupServicesProtocol.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/setup_services.h"

// The graphical edit box holds a bit while it forwards that key as a commit, and the question's driver asks for it
// through the protocol while it is called back.
constexpr uint64_t EDIT_KEY_PLUS = 0x01;
constexpr uint64_t EDIT_KEY_MINUS = 0x02;
class HeldEditKey {
 public:
  explicit HeldEditKey(uint64_t key);
  ~HeldEditKey();
  HeldEditKey(const HeldEditKey&) = delete;
  HeldEditKey& operator=(const HeldEditKey&) = delete;

 private:
  uint64_t key_;
};
// The keys held now, as GetEditKeyState answers.
uint64_t HeldEditKeys();

// Handler of HOOK_ENTER_SETUP. The protocol stays installed when setup ends; its members that need the variable
// cache then answer EFI_NOT_READY.
EFI_STATUS InstallSetupServicesProtocol();
