// ZY Flash, the utility that the pages enter through FlashUtility.
#pragma once

#include "pages/flash_utility.h"

class ZyFlashUtility final : public FlashUtility {
 public:
  EFI_STATUS Enter(const ActiveView& beneath) const override;
};

// The one the driver hands to the pages.
const FlashUtility& ZyFlash();
