/*
 * Builds a PCI tree by writing configuration registers into the chip bus, where later reads find
 * them as ordinary latched bytes. Bridges get their bus ranges, and slots also get a PCI Express
 * capability and a presence bit. Plugging in a card fills the configuration space behind a slot,
 * clears the presence bit and publishes a PCI I/O protocol that reads the same bytes. The tree
 * must be built first, since building marks the slots as empty again.
 */
#include "board/chips/pci_slots.h"

#include "platform/firmware.h"
#include "platform/pci_config.h"
#include "platform/uefi/pci_io.h"

namespace board {
namespace {

constexpr uint8_t CHIPSET_BUS = 1;
constexpr uint8_t SWITCH_BUS = 2;
constexpr uint16_t IDS = 0x00, STATUS = 0x04, CLASS = 0x08, BUSES = 0x18, CAPABILITIES = 0x34, EXPRESS = 0x58;
constexpr uint32_t LINK_SPEED = 3;

struct Slot {
  PciAddress port;
  uint8_t bus;
  uint32_t lanes;
  // The pin's bit is set while the slot is empty.
  uint64_t presenceRegister;
  uint32_t presenceBit;
};
// The order must match GraphicsSlot, whose values index this table.
Slot slots[] = {
    {{0, 3, 1}, 8, 16, 0xFED81710, 1 << 16},
    {{0, 3, 2}, 9, 8, 0xFED8170C, 1 << 16},
    {{SWITCH_BUS, 4, 0}, 5, 4, 0xFEC30004, 1},
};

void SetRegister(PciAddress function, uint16_t offset, uint32_t value) {
  Chips().Write(Space::MEMORY, PciConfigAddress(function, offset), value, sizeof(value));
}

void AddBridge(PciAddress bridge, uint8_t firstBus, uint8_t lastBus) {
  // The register holds the bridge's own bus, the first bus behind it and the last, one byte each:
  // bus 0 leading to buses 1 to 7 gives 0x070100.
  SetRegister(bridge, BUSES, bridge.bus | firstBus << 8 | lastBus << 16);
}

// Other drivers probe every PCI function, so each member has to answer.
struct Card : EFI_PCI_IO_PROTOCOL {
  explicit Card(PciAddress where) : EFI_PCI_IO_PROTOCOL{}, address(where) {
    // The base starts out with null members. They are filled with a refusal first, so that a
    // caller gets an error instead of jumping to address zero.
    for (Unused& member : pollAndTransfer) member = Refuse;
    for (Unused& member : copyAndMap) member = Refuse;
    for (Unused& member : attributes) member = Refuse;
    Pci = {ReadConfig, WriteConfig};
    GetLocation = Locate;
  }

  static EFI_STATUS EFIAPI Refuse() { return EFI_UNSUPPORTED; }

  static EFI_STATUS EFIAPI ReadConfig(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                                      UINTN count, void* buffer) {
    // The width is the base-2 logarithm of the access size, so it serves as a shift below: two
    // 32-bit reads make 2 << 2 = 8 bytes. The larger values, which include the FIFO and fill
    // modes, are turned away.
    if (width > EfiPciIoWidthUint32) return EFI_UNSUPPORTED;
    // The cast holds because this function is only ever put into a Card.
    const uint64_t first = PciConfigAddress(static_cast<Card*>(self)->address, offset);
    for (UINTN i = 0; i < count << width; ++i)
      static_cast<uint8_t*>(buffer)[i] = Chips().Read(Space::MEMORY, first + i, 1);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI WriteConfig(EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t, UINTN, void*) {
    return EFI_UNSUPPORTED;
  }

  static EFI_STATUS EFIAPI Locate(EFI_PCI_IO_PROTOCOL* self, UINTN* segment, UINTN* bus, UINTN* device,
                                  UINTN* function) {
    const PciAddress where = static_cast<Card*>(self)->address;
    *segment = 0;
    *bus = where.bus;
    *device = where.device;
    *function = where.function;
    return EFI_SUCCESS;
  }

  PciAddress address;
};

}  // namespace

PciAddress ChipsetBridge(uint8_t generation) {
  if (generation == 1) return {0, 2, 4};
  return generation == 3 || generation == 4 ? PciAddress{0, 1, 2} : PciAddress{0, 1, 3};
}

void BuildPciTree(uint8_t generation) {
  constexpr uint8_t LAST_CHIPSET_BUS = 7;
  AddBridge(ChipsetBridge(generation), CHIPSET_BUS, LAST_CHIPSET_BUS);
  // The switch lies inside the chipset's range, so it ends on the same last bus. The third slot's
  // bus, 5, falls within it, while buses 8 and 9 hang directly off bus 0.
  AddBridge({CHIPSET_BUS, 0, 2}, SWITCH_BUS, LAST_CHIPSET_BUS);
  // The vendor is in the low half and the device in the high half.
  SetRegister({CHIPSET_BUS, 0, CHIPSET_SATA_FUNCTION}, IDS, 0x43B51022);
  SetRegister({CHIPSET_BUS, 0, CHIPSET_SATA_FUNCTION}, CLASS, 0x01060100);

  if (generation == 3 || generation == 4) slots[0].port = {0, 1, 1};
  for (const Slot& slot : slots) {
    AddBridge(slot.port, slot.bus, slot.bus);
    // Bit 20 of this register is the status flag for a capability list. Without it, software has
    // no reason to follow the pointer set next.
    SetRegister(slot.port, STATUS, 1 << 20);
    SetRegister(slot.port, CAPABILITIES, EXPRESS);
    // The low byte, 0x10, identifies the PCI Express capability, and the zero above it ends the
    // list.
    SetRegister(slot.port, EXPRESS, 0x10);
    // The speed takes the low four bits and the width starts at bit 4, so 16 lanes give 0x103. The
    // current link state repeats this in the upper half of its register.
    SetRegister(slot.port, EXPRESS + 0x0C, LINK_SPEED | slot.lanes << 4);
    SetRegister(slot.port, EXPRESS + 0x10, (LINK_SPEED | slot.lanes << 4) << 16);
    Chips().Write(Space::MEMORY, slot.presenceRegister, slot.presenceBit, sizeof(uint32_t));
  }
}

void PlugGraphicsCard(GraphicsSlot where, uint16_t vendorId) {
  const Slot& slot = slots[static_cast<size_t>(where)];
  const PciAddress address = {slot.bus, 0, 0};
  SetRegister(address, IDS, 1 << 16 | vendorId);
  SetRegister(address, CLASS, 0x03020000);
  Chips().Write(Space::MEMORY, slot.presenceRegister, 0, sizeof(uint32_t));
  EFI_HANDLE handle = nullptr;
  // The card is never freed, as the firmware keeps pointing to it for as long as the protocol is
  // installed.
  InstallProtocol<EFI_PCI_IO_PROTOCOL>(handle, new Card(address));
}

}  // namespace board
