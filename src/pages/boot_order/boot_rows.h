// What the lists of boot options share, on the boot-order page and on the ZY Mode page.
#pragma once

#include <cstdint>
#include <span>

enum class DeviceKind { Floppy = 1, HardDisk = 2, Optical = 3, Usb = 5, NoOption = 9 };

DeviceKind BootOptionDeviceKind(uint16_t number);
// A picture id, for a square box; 0 for NoOption.
uint16_t DeviceKindIcon(DeviceKind kind);

// Moves the options that a reorder list reports among the places that they have in the cached BootOrder. The entries
// that the list does not show stay where they are.
void RearrangeCachedBootOrder(std::span<const uint16_t> arranged);
