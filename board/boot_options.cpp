/*
 * Keeps the firmware's boot variables in step with the file systems that are present. The update
 * starts from all file systems, strikes out those that an existing option reaches, deletes marked
 * options that reach none, and then adds an option for whatever is left. Options live in numbered
 * variables and their sequence in "BootOrder", so adding and removing both have to touch the two.
 * Nothing is cached: the state is read from the variables again when it is needed.
 */
#include "board/boot_options.h"

#include <algorithm>

#include "engine/support/device_paths.h"
#include "engine/support/hex.h"
#include "engine/support/load_option.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "platform/uefi/simple_file_system.h"

namespace board {
namespace {

// The optional data by which the board knows its own options. To a boot loader it is an empty command line.
constexpr char16_t OWN_OPTION_MARK[] = u"\0Board";
constexpr size_t MAX_VARIABLE_NAME = 512;

struct Bus {
  uint8_t nodeSubType;
  const char16_t* name;
};
constexpr Bus BUSES[] = {{MSG_USB_DP, u"USB"}, {MSG_NVME_NAMESPACE_DP, u"NVMe"}, {MSG_SATA_DP, u"SATA"}};

std::u16string OptionName(uint16_t number) { return Format(u"Boot%04X", number); }

std::vector<uint16_t> ReadBootOrder() {
  const PoolBuffer value = GetVariableAlloc(u"BootOrder", EFI_GLOBAL_VARIABLE);
  std::vector<uint16_t> order;
  // Stops when fewer than two bytes are left, so an odd trailing byte is ignored.
  for (ByteReader reader(value); reader.Remaining() >= sizeof(uint16_t);) order.push_back(reader.Read<uint16_t>());
  return order;
}

void WriteBootOrder(const std::vector<uint16_t>& order) {
  WriteNvram(u"BootOrder", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesIn(order));
}

// The file system on which a path lies, or null.
EFI_HANDLE FileSystemOf(ByteSpan pathBytes) {
  const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(pathBytes.data());
  EFI_HANDLE handle = nullptr;
  // LocateDevicePath picks the handle whose path matches the longest leading part, so a path to a
  // file finds the file system that holds it. The call also advances `path`, which is why it works
  // on a local pointer.
  return IsError(BootServices()->LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID, &path, &handle)) ? nullptr
                                                                                                           : handle;
}

std::u16string DescribeDrive(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const auto bus = std::ranges::find_if(
      BUSES, [&](const Bus& bus) { return FindDevicePathNode(path, MESSAGING_DEVICE_PATH, bus.nodeSubType); });
  std::u16string text = Format(u"UEFI: %s drive", bus == std::end(BUSES) ? u"Other" : bus->name);
  const auto* partition =
      DevicePathNodeAs<HARDDRIVE_DEVICE_PATH>(FindDevicePathNode(path, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP));
  // The first partition goes unnamed: it gives "UEFI: USB drive", while the third gives "UEFI: USB
  // drive, partition 3".
  if (partition && partition->PartitionNumber > 1) text += Format(u", partition %d", +partition->PartitionNumber);
  return text;
}

void AddBootOption(const DevicePath& path) {
  std::vector<uint16_t> order = ReadBootOrder();
  const std::vector<uint16_t> taken = OptionNumbers(u"Boot");
  // The number must be free in both lists, as "BootOrder" can name an option whose variable is
  // gone. With variables 0 and 1 and an order of 0, 1, 2, the new option gets 3; taking 2 would
  // put it in the order twice.
  uint16_t number = 0;
  while (std::ranges::count(taken, number) != 0 || std::ranges::count(order, number) != 0) ++number;

  // The fields follow the layout of EFI_LOAD_OPTION: attributes, path length, description, path,
  // optional data. The mark comes last because whatever follows the path counts as optional data.
  ByteWriter option;
  option.Write(LOAD_OPTION_ACTIVE).Write(static_cast<uint16_t>(path.Bytes().size()));
  option.WriteUcs2String(DescribeDrive(path)).WriteBytes(path.Bytes()).Write(OWN_OPTION_MARK);
  // The variable is stored before the order is changed, so a failed write leaves no new entry that
  // points to nothing.
  if (IsError(WriteNvram(OptionName(number).c_str(), EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, option.Bytes()))) return;
  order.push_back(number);
  WriteBootOrder(order);
}

}  // namespace

void UpdateDriveBootOptions() {
  std::vector<EFI_HANDLE> withoutOption = LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID);
  // The numbers are collected before the loop starts, so deleting an option inside it cannot
  // disturb the walk over the variable names.
  for (const uint16_t number : OptionNumbers(u"Boot")) {
    const PoolBuffer value = GetVariableAlloc(OptionName(number).c_str(), EFI_GLOBAL_VARIABLE);
    const auto option = ParseLoadOption(value);
    // An option that cannot be parsed is left in place and claims no file system.
    if (!option) continue;
    if (const EFI_HANDLE fileSystem = FileSystemOf(option->filePaths)) {
      std::erase(withoutOption, fileSystem);
    } else if (std::ranges::equal(option->optionalData, BytesOf(OWN_OPTION_MARK))) {
      // Only an option with the board's mark is removed. One made by an operating system or the
      // user stays even while its drive is unplugged.
      RemoveBootOption(number);
    }
  }
  for (const EFI_HANDLE fileSystem : withoutOption) {
    if (const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(fileSystem)) AddBootOption(DPCopy(path));
  }
}

std::vector<uint16_t> OptionNumbers(std::u16string_view prefix) {
  std::vector<uint16_t> numbers;
  std::vector<char16_t> name(MAX_VARIABLE_NAME);
  // An empty name and a zero vendor start the walk. After that, both must go back into the call as
  // it left them, since they mark the position.
  for (EFI_GUID vendor{};;) {
    // The call overwrites the size with the length of the name found, so the full capacity has to
    // be set again.
    UINTN size = BytesIn(name).size();
    if (IsError(RuntimeServices()->GetNextVariableName(&size, name.data(), &vendor))) return numbers;
    const std::u16string_view found = name.data();
    if (vendor != EFI_GLOBAL_VARIABLE || !found.starts_with(prefix)) continue;
    uint16_t number = 0;
    size_t numberSize = 0;
    HexStringToBuffer(MutableBytesOf(number), numberSize, found.substr(prefix.size()));
    // Printing the number back and comparing filters out other names: "BootOrder" never equals
    // "Boot" with four digits, and "Boot001a" fails because the format prints capitals.
    if (found == Format(u"%s%04X", prefix, number)) numbers.push_back(number);
  }
}

void RemoveBootOption(uint16_t number) {
  DeleteNvram(OptionName(number).c_str(), EFI_GLOBAL_VARIABLE);
  std::vector<uint16_t> order = ReadBootOrder();
  if (std::erase(order, number) != 0) WriteBootOrder(order);
}

}  // namespace board
