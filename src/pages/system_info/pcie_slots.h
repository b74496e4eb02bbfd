// Finds the graphics cards in the board's PCIe slots, and judges where they sit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

constexpr size_t PCIE_SLOTS = 5;

enum class GpuVendor { Amd, Nvidia, Other };

struct SlotCard {
  uint16_t vendorId;
  GpuVendor vendor;
  // Of the root port's link.
  uint8_t maxSpeed = 0;
  uint8_t speed = 0;
  uint8_t width = 0;
};

struct SlotInfo {
  uint8_t width;
  uint8_t number;  // in the name that is printed on the board
  std::optional<SlotCard> card = {};
  bool misplaced = false;                 // it holds a card, but is not a slot that we recommend
  std::optional<size_t> betterSlot = {};  // an empty one that we do
};

struct PcieSlotReport {
  std::array<SlotInfo, PCIE_SLOTS> slots;
  size_t cardCount = 0;
};

// On an unknown processor every slot is empty.
PcieSlotReport BuildPcieSlotReport();
