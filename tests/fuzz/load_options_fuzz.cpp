// The boot manager's variables as an operating system may leave them. The input is a series of records: a byte that
// picks the variable, a length byte, and the value. Whatever they hold, options load, list, launch and save.
#include <algorithm>
#include <cstdlib>

#include "engine/support/nvram.h"
#include "engine/variables/variable_cache.h"
#include "post/boot/boot_devices.h"
#include "post/boot/boot_manager.h"
#include "post/boot/drive_names.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/order_editing.h"
#include "sandbox/lasting_machine.h"
#include "stand_ins/legacy_bios.h"

namespace {

struct VariableName {
  const char16_t* name;
  EFI_GUID guid = EFI_GLOBAL_VARIABLE;
};
constexpr VariableName BOOT_VARIABLES[] = {
    {u"Boot0000"},
    {u"Boot0001"},
    {u"boot0001"},
    {u"BootFFFF"},
    {u"BootOrder"},
    {u"Driver0000"},
    {u"DriverOrder"},
    {u"Key0000"},
    {u"LegacyDevOrder", LegacyDevOrderGuid},
    {u"DisabledDevs", DisabledDevsGuid},
};

void StoreBootVariables(sandbox::Nvram& nvram, ByteSpan input) {
  for (ByteReader reader(input); reader.Remaining() > 2;) {
    const VariableName& variable = BOOT_VARIABLES[reader.Read<uint8_t>() % std::size(BOOT_VARIABLES)];
    const size_t size = reader.Read<uint8_t>();
    const ByteSpan value = reader.ReadBytes(std::min(size, reader.Remaining()));
    nvram.Set(variable.name, variable.guid, {value.begin(), value.end()});
  }
}

void UseBootOptions() {
  if (IsError(LoadBootOptions())) std::abort();
  RenameHardDriveBootOptions();
  const std::vector<uint16_t> order = ReadBootOrder();
  for (const BootOption& option : CurrentBootManager().bootOptions) {
    if (!option.IsLegacy() && std::ranges::count(order, option.number) != 1) std::abort();
    GetBootOptionDescription(option);
    BootOptionWithBootCurrent(option.number, order);
  }
  for (uint16_t index = 0; index < std::min<uint16_t>(CountBootDevices(), 4); ++index) {
    if (!GetBootDeviceName(index)) std::abort();
    IsBootDeviceDisabled(index, DeviceOrder::BootOrder, DisabledSource::Loaded);
    BootDeviceByIndex(index);
  }
  const uint16_t disabled = 0xFFFF;
  SelectLegacyGroup(0);
  WriteVariablePart(VARIABLE_LEGACY_DEV_ORDER, 6, sizeof(disabled), &disabled);
  WriteVariablePart(VARIABLE_BOOT_ORDER, 0, sizeof(disabled), &disabled);
  SaveBootAndDriverOrder();
}

// Loading the driver takes as long as a hundred inputs, so they share it.
class Board {
 public:
  // Nothing of the input before may be left, or a finding would not repeat. The options are loaded anew anyway.
  sandbox::Nvram& Prepare() {
    sandbox::Nvram& nvram = machine_.Nvram();
    for (const VariableName& variable : BOOT_VARIABLES) nvram.Delete(variable.name, variable.guid);
    if (!bios_ || nvram.Writes().size() > MAX_LOGGED_WRITES) Start();
    bios_->table.clear();
    bios_->AddDevice(BBS_HARD_DISK, {}, drive_.DiskHandle());
    bios_->AddDevice(BBS_CDROM, "CD");
    return nvram;
  }

 private:
  // The machine's log of them grows until it restarts.
  static constexpr size_t MAX_LOGGED_WRITES = 20'000;

  void Start() {
    bios_.reset();
    machine_.Restart();
    machine_.LoadDriver();
    bios_.emplace(machine_);
  }

  sandbox::Machine& machine_ = sandbox::LastingMachine();
  sandbox::Drive& drive_ = machine_.AddDrive(sandbox::Bus::SATA);
  std::optional<sandbox::LegacyBios> bios_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Board board;
  StoreBootVariables(board.Prepare(), {data, size});
  UseBootOptions();
  return 0;
}
