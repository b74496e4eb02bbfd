#include "pages/system_info/pcie_slots.h"

#include <algorithm>
#include <span>

#include "pages/cpu/chipset_pins.h"
#include "pages/cpu/cpu_generation.h"
#include "pages/cpu/cpu_registers.h"
#include "pages/system_info/pci_devices.h"
#include "platform/firmware.h"

namespace {

constexpr uint8_t CLASS_DISPLAY = 3;
constexpr uint8_t MIN_GRAPHICS_WIDTH = 4;
constexpr uint8_t CHIPSET_SWITCH_FUNCTION = 2;

constexpr std::array<SlotInfo, PCIE_SLOTS> SLOTS = {{{16, 1}, {1, 1}, {8, 2}, {1, 2}, {4, 3}}};
// One card belongs into the first of these, two into both.
constexpr size_t RECOMMENDED_SLOTS[] = {0, 2};

// It is low while the slot holds a card.
struct PresencePin {
  uint8_t number = 0;
  uint8_t function = 0;
  bool onChipset = false;
};
constexpr PresencePin PRESENCE_PINS[PCIE_SLOTS] = {{0x84, 2}, {}, {0x83, 3}, {}, {.onChipset = true}};

using RootPorts = std::array<std::optional<PciAddress>, PCIE_SLOTS>;

RootPorts FindRootPorts(PciAddress chipsetBridge) {
  const uint8_t bus = PciConfigRead8(FunctionBelow(chipsetBridge, CHIPSET_SWITCH_FUNCTION), PCI_SECONDARY_BUS);
  const auto onChipset = [bus](uint8_t device) { return PciAddress{bus, device, 0}; };
  switch (GetCpuGeneration()) {
    case 1: return {PciAddress{0, 3, 1}, onChipset(0), std::nullopt, onChipset(1), onChipset(4)};
    case 3:
    case 4: return {PciAddress{0, 1, 1}, onChipset(0), std::nullopt, onChipset(1), onChipset(4)};
    default: return {PciAddress{0, 3, 1}, onChipset(0), PciAddress{0, 3, 2}, onChipset(1), onChipset(4)};
  }
}

bool IsCardPresent(const PresencePin& pin) {
  if (pin.onChipset) {
    const uint8_t bit = 1 << pin.number;
    MmioWrite8(CHIPSET_OUTPUT_ENABLE, MmioRead8(CHIPSET_OUTPUT_ENABLE) & ~bit);
    return (MmioRead8(CHIPSET_INPUT_LEVEL) & bit) == 0;
  }
  const uint64_t control = GpioControlAddress(pin.number);
  MmioWrite8(GpioFunctionAddress(pin.number), pin.function);
  MmioWrite32(control, MmioRead32(control) & ~GPIO_OUTPUT_ENABLE);
  return (MmioRead32(control) & GPIO_INPUT_HIGH) == 0;
}

struct BusRange {
  unsigned first;
  unsigned last;
};

// Empty for a port that is absent (all ones) or that was given no buses (zero).
BusRange BusesBelow(PciAddress port) {
  constexpr uint8_t LAST_BUS = 254;
  const uint8_t secondary = PciConfigRead8(port, PCI_SECONDARY_BUS);
  if (secondary == 0) return {1, 0};
  return {secondary, std::min(PciConfigRead8(port, PCI_SUBORDINATE_BUS), LAST_BUS)};
}

bool FindDisplayBelowSlot(PciAddress port) {
  const BusRange buses = BusesBelow(port);
  return std::ranges::any_of(LocateHandles(EFI_PCI_IO_PROTOCOL::GUID), [buses](EFI_HANDLE handle) {
    auto* function = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
    uint8_t baseClass = 0;
    if (!function || IsError(function->Pci.Read(function, EfiPciIoWidthUint8, PCI_BASE_CLASS, 1, &baseClass)))
      return false;
    const auto address = LocationOf(*function);
    return baseClass == CLASS_DISPLAY && address && address->bus >= buses.first && address->bus <= buses.last;
  });
}

std::optional<uint16_t> FindDisplayVendor(BusRange buses) {
  constexpr uint8_t DEVICES = 32, FUNCTIONS = 8;
  for (unsigned bus = buses.first; bus <= buses.last; ++bus) {
    for (uint8_t device = 0; device < DEVICES; ++device) {
      for (uint8_t function = 0; function < FUNCTIONS; ++function) {
        const PciAddress address = {static_cast<uint8_t>(bus), device, function};
        const uint16_t vendor = PciConfigRead16(address, PCI_VENDOR_ID);
        if (vendor != 0 && vendor != UINT16_MAX && PciConfigRead8(address, PCI_BASE_CLASS) == CLASS_DISPLAY)
          return vendor;
      }
    }
  }
  return std::nullopt;
}

std::optional<uint8_t> FindExpressCapability(PciAddress port) {
  constexpr uint16_t HAS_CAPABILITIES = 1 << 4;
  constexpr uint8_t EXPRESS = 0x10, ALIGNED = 0xFC;
  constexpr int MOST_CAPABILITIES = 48;  // a broken list may go round in a circle
  if ((PciConfigRead16(port, PCI_STATUS) & HAS_CAPABILITIES) == 0) return std::nullopt;
  uint8_t offset = PciConfigRead8(port, PCI_FIRST_CAPABILITY) & ALIGNED;
  for (int seen = 0; offset != 0 && seen < MOST_CAPABILITIES; ++seen) {
    if (PciConfigRead8(port, offset) == EXPRESS) return offset;
    offset = PciConfigRead8(port, offset + 1) & ALIGNED;
  }
  return std::nullopt;
}

GpuVendor VendorOf(uint16_t vendorId) {
  constexpr uint16_t AMD = 0x1002, NVIDIA = 0x10DE;
  return vendorId == AMD ? GpuVendor::Amd : vendorId == NVIDIA ? GpuVendor::Nvidia : GpuVendor::Other;
}

std::optional<SlotCard> ProbeSlotCard(PciAddress port) {
  constexpr uint16_t LINK_CAPABILITIES = 0x0C, LINK_STATUS = 0x12;
  const auto vendorId = FindDisplayVendor(BusesBelow(port));
  if (!vendorId) return std::nullopt;
  SlotCard card = {*vendorId, VendorOf(*vendorId)};
  if (const auto express = FindExpressCapability(port)) {
    const uint16_t status = PciConfigRead16(port, *express + LINK_STATUS);
    card.maxSpeed = BitField(PciConfigRead32(port, *express + LINK_CAPABILITIES), 0, 1);
    card.speed = BitField(status, 0, 1);
    card.width = BitField(status, 4, 9);
  }
  return card;
}

void Recommend(PcieSlotReport& report) {
  const std::span recommended(RECOMMENDED_SLOTS,
                              report.cardCount <= std::size(RECOMMENDED_SLOTS) ? report.cardCount : 0);
  auto suggestion = recommended.begin();
  for (size_t i = 0; i < PCIE_SLOTS; ++i) {
    SlotInfo& slot = report.slots[i];
    slot.misplaced = slot.card && std::ranges::count(recommended, i) == 0;
    if (!slot.misplaced) continue;
    while (suggestion != recommended.end() && report.slots[*suggestion].card) ++suggestion;
    if (suggestion != recommended.end()) slot.betterSlot = *suggestion++;
  }
}

}  // namespace

PcieSlotReport BuildPcieSlotReport() {
  PcieSlotReport report = {SLOTS};
  const auto chipsetBridge = FindChipsetBridge();
  if (!chipsetBridge) return report;
  const RootPorts ports = FindRootPorts(chipsetBridge->address);

  std::vector<size_t> occupied;
  std::vector<SlotCard> cards;
  for (size_t i = 0; i < PCIE_SLOTS; ++i) {
    if (!ports[i] || SLOTS[i].width < MIN_GRAPHICS_WIDTH) continue;
    if (IsCardPresent(PRESENCE_PINS[i]) && FindDisplayBelowSlot(*ports[i])) occupied.push_back(i);
    if (const auto card = ProbeSlotCard(*ports[i])) cards.push_back(*card);
  }

  // Slots share their lanes, so it is the pins that say where a card sits, not the port that it answers on.
  report.cardCount = occupied.size();
  for (size_t i = 0; i < std::min(occupied.size(), cards.size()); ++i) report.slots[occupied[i]].card = cards[i];
  Recommend(report);
  return report;
}
