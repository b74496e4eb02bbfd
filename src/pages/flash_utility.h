// What the pages need of the firmware update, which lies above them and hands its utility in.
#pragma once

#include "platform/uefi/base.h"

struct ActiveView;

class FlashUtility {
 public:
  // Makes ZY Flash the active page until the user leaves it, and then `beneath` again: with nothing there, the
  // Advanced Mode. Gives the status of clearing the variable EnterZyUpdate.
  virtual EFI_STATUS Enter(const ActiveView& beneath) const = 0;

 protected:
  ~FlashUtility() = default;
};

// Owned by the driver's entry, which sets it once at start to the update's utility; the pages that enter ZY Flash read
// it. It stays here because the pages lie below the update and cannot name it, and no call chain of the pages starts
// at the entry to hand it down.
inline const FlashUtility* InstalledFlashUtility = nullptr;

// Enters the installed utility over what is active now.
EFI_STATUS EnterZyFlash();
