#include "board/system/system.h"

#include "board/chips/fan_controllers.h"
#include "board/chips/pci_slots.h"
#include "board/chips/processor.h"
#include "board/forms/setup_forms.h"
#include "board/system/sata_ports.h"
#include "board/system/sensors.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "forms/setup.h"
#include "platform/firmware.h"
#include "platform/uefi/board_query.h"
#include "post/overclock_settings.h"

namespace board {
namespace {

using namespace setup_forms;

constexpr uint32_t STOCK_RATIO = 36;
constexpr uint16_t GRAPHICS_VENDOR = 0x1002;

// The second slot of each channel holds a module.
constexpr char16_t MODULE_NAME[] = u"Virtual DDR4";
constexpr uint32_t MODULE_MEGABYTES = 8192, MODULE_MHZ = 2400, MODULES = 2;
constexpr bool HoldsModule(size_t slot) { return slot == 1 || slot == 3; }

ProcessorState processor;
BoardInfoDataProtocol data;
std::string cpuName;
CpuNameRecord cpuNameRecord;

uint32_t CoreMillivolts(ByteSpan setup) {
  constexpr uint32_t STOCK = 1200;
  enum { AUTO, MANUAL, OFFSET };
  switch (ReadAt<uint8_t>(setup, CORE_VOLTAGE_MODE_OFFSET)) {
    case MANUAL: return ReadAt<uint16_t>(setup, CORE_VOLTAGE_OFFSET);
    case OFFSET: return STOCK + ReadAt<int8_t>(setup, CORE_VOLTAGE_SHIFT_OFFSET);
    default: return STOCK;
  }
}

ProcessorState ProcessorAsSet(ByteSpan setup) {
  constexpr uint32_t MEMORY_SPEEDS[] = {MODULE_MHZ, 2133, 2400, 2666, 2933, 3200, 3466, 3600, 4000};
  constexpr uint32_t AUTO_TUNING_GAIN = 3, STOCK_TIMING = 17;
  const auto byteOr = [setup](size_t offset, uint32_t automatic) {
    const uint8_t value = ReadAt<uint8_t>(setup, offset);
    return value != 0 ? value : automatic;
  };
  const PoolBuffer overclock = GetVariableAlloc(OVERCLOCK_SETTINGS_NAME, OcSettingsVariableGuid);
  const uint32_t ratio = byteOr(CORE_RATIO_OFFSET, STOCK_RATIO);
  return {
      .generation = ProcessorGeneration,
      .ratio =
          ReadAt<uint8_t>(overclock, OVERCLOCK_AUTO_TUNING) ? std::max(ratio, STOCK_RATIO + AUTO_TUNING_GAIN) : ratio,
      .baseClockMhz = ReadAt<uint16_t>(setup, BCLK_OFFSET),
      .coreMillivolts = CoreMillivolts(setup),
      .memoryMhz = MEMORY_SPEEDS[byteOr(MEMORY_FREQUENCY_OFFSET, 0) % std::size(MEMORY_SPEEDS)],
      .timings = {byteOr(CAS_LATENCY_OFFSET, STOCK_TIMING), byteOr(RAS_TO_CAS_OFFSET, STOCK_TIMING),
                  byteOr(RAS_PRECHARGE_OFFSET, STOCK_TIMING), ReadAt<uint16_t>(setup, REFRESH_CYCLE_OFFSET)},
  };
}

EFI_STATUS EFIAPI Query(BoardQueryProtocol*, uint32_t query, uint8_t* answer) {
  const ClockFields stock = EncodeRatio(processor.generation, STOCK_RATIO);
  switch (query) {
    case BOARD_QUERY_LOGO_OVERLAYS_OFF:
    case BOARD_QUERY_CPU_TEMPERATURE_OFFSET: *answer = 0; break;
    case BOARD_QUERY_BASE_DIVISOR: *answer = stock.divisor; break;
    case BOARD_QUERY_BASE_MULTIPLIER: *answer = stock.multiplier; break;
    case BOARD_QUERY_CPU_TYPE: *answer = processor.generation; break;
    default: return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Probe(BoardQueryProtocol*, uint64_t* result) {
  *result = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetCpuName(CpuNameProtocol*, uint64_t number, const CpuNameRecord** record) {
  if (number != 0) return EFI_NOT_FOUND;
  *record = &cpuNameRecord;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetModule(uint8_t slot, MemoryModuleRecord* record) {
  if (!HoldsModule(slot)) return EFI_NOT_FOUND;
  *record = {MODULE_NAME, MODULE_MEGABYTES, MODULE_MHZ};
  return EFI_SUCCESS;
}

BoardQueryProtocol boardQuery = {.Query = Query, .Probe = Probe};
CpuNameProtocol cpuNames = {GetCpuName};
MemoryInfoProtocol memoryInfo = {GetModule};

void PublishFacts() {
  data = {.cpuMhz = processor.ratio * processor.baseClockMhz,
          .referenceClock = processor.baseClockMhz * 10'000,
          .ratio = processor.ratio * 100,
          .memoryMhz = processor.memoryMhz * processor.baseClockMhz / 100,
          .memoryMegabytes = MODULES * MODULE_MEGABYTES};
  cpuName = UnicodeToAsciiDup(Format(u"Virtual Gen %d Eight-Core Processor", processor.generation));
  cpuNameRecord.name = cpuName.c_str();

  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &boardQuery);
  InstallProtocol(handle, &data);
  InstallProtocol(handle, &cpuNames);
  InstallProtocol(handle, &memoryInfo);
}

void FillFormTexts() {
  SetFormText(CPU_NAME_TEXT, AsciiToUnicodeDup(cpuName));
  SetFormText(CPU_SPEED_TEXT, Format(u"%d MHz", data.cpuMhz));
  SetFormText(TOTAL_MEMORY_TEXT, Format(u"%d MB", data.memoryMegabytes));
  SetFormText(MEMORY_SPEED_TEXT, Format(u"%d MHz", data.memoryMhz));
  const EFI_STRING_ID slots[] = {DIMM_A1_TEXT, DIMM_A2_TEXT, DIMM_B1_TEXT, DIMM_B2_TEXT};
  for (size_t slot = 0; slot < std::size(slots); ++slot) {
    if (HoldsModule(slot))
      SetFormText(slots[slot], Format(u"%s, %d MB, %d MHz", MODULE_NAME, MODULE_MEGABYTES, MODULE_MHZ));
  }
}

}  // namespace

void InstallSystem() {
  const PoolBuffer setup = GetVariableAlloc(u"Setup", SetupVariableGuid);
  processor = ProcessorAsSet(setup);
  SeatProcessor(processor);
  BuildPciTree(processor.generation);
  PlugGraphicsCard(GraphicsSlot::FIRST, GRAPHICS_VENDOR);
  InstallSataPorts(processor.generation);
  InstallFanControllers();
  InstallSensors({.core = processor.coreMillivolts,
                  .soc = ReadAt<uint16_t>(setup, SOC_VOLTAGE_OFFSET),
                  .dram = ReadAt<uint16_t>(setup, DRAM_VOLTAGE_OFFSET)});
  PublishFacts();
  FillFormTexts();
}

}  // namespace board
