// A stand-in for a platform driver that adds badges to the power-on logo.
#pragma once

#include <vector>

#include "platform/uefi/oem_badging.h"
#include "sandbox/bytes.h"

namespace sandbox {

// Hands out a fixed list of badges, one for each call: the caller's instance number picks the
// badge and is moved on, until EFI_NOT_FOUND ends the list.
struct Badge {
  Bytes picture;
  uint32_t placement = 0;
  UINTN x = 0;
  UINTN y = 0;
};

// Install it with machine.Install(OemBadgingProtocol::GUID, &badging).
class Badging : public OemBadgingProtocol {
 public:
  explicit Badging(std::vector<Badge> badges) : OemBadgingProtocol{NextBadge}, badges_(std::move(badges)) {}

 private:
  static EFI_STATUS EFIAPI NextBadge(OemBadgingProtocol* self, uint32_t* instance, uint32_t* format,
                                     const uint8_t** data, UINTN* size, uint32_t* placement, UINTN* x, UINTN* y) {
    const std::vector<Badge>& badges = static_cast<Badging*>(self)->badges_;
    // At the end of the list the outputs and the instance number stay untouched.
    if (*instance >= badges.size()) return EFI_NOT_FOUND;
    // Instance 0 gives the first badge and becomes 1 for the next call.
    const Badge& badge = badges[(*instance)++];
    *format = 0;
    *data = badge.picture.data();
    *size = badge.picture.size();
    *placement = badge.placement;
    *x = badge.x;
    *y = badge.y;
    return EFI_SUCCESS;
  }

  // Callers get pointers into these pictures, which are valid only while this object lives.
  std::vector<Badge> badges_;
};

}  // namespace sandbox
