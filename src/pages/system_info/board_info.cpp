#include "pages/system_info/board_info.h"

#include "engine/support/print.h"
#include "pages/cached_settings.h"
#include "pages/fan/fan_config.h"
#include "pages/system_info/fan_sensors.h"
#include "pages/system_info/providers.h"
#include "pages/system_info/zy_profile.h"
#include "platform/firmware.h"

namespace {

using Reading = std::optional<int32_t>;

// The board's processor clock means nothing before it has told a ratio.
bool ratioKnown;

// The board leaves 0 in a field that it has not measured.
Reading ReadData(uint64_t BoardInfoDataProtocol::*field) {
  const auto* data = LocateProtocol<BoardInfoDataProtocol>();
  return data && data->*field != 0 ? Reading(data->*field) : std::nullopt;
}

Reading ReadSensor(decltype(SensorQueryProtocol::ReadVoltage) SensorQueryProtocol::*read, SensorCode code) {
  const auto* sensors = LocateProtocol<SensorQueryProtocol>();
  int32_t value = 0;
  return sensors && !IsError((sensors->*read)(code, &value)) ? Reading(value) : std::nullopt;
}

Reading ReadDegrees(SensorCode code) {
  const Reading tenths = ReadSensor(&SensorQueryProtocol::ReadTemperature, code);
  return tenths ? Reading(*tenths / 10) : std::nullopt;
}

Reading ReadMillivolts(SensorCode code) { return ReadSensor(&SensorQueryProtocol::ReadVoltage, code); }

Reading ReadRatio() {
  const Reading ratio = ReadData(&BoardInfoDataProtocol::ratio);
  ratioKnown = ratio.has_value();
  return ratio;
}

}  // namespace

const BoardInfoProviderTable BoardInfoProviders = {
    .QueryBoardInfo = QueryBoardInfo,
    .GetDimmText = GetDimmText,
    .BuildSystemSummaryText = BuildSystemSummaryText,
    .GetZyProfile = GetZyProfile,
    .SetZyProfile = SetZyProfile,
    .GetStorageText = GetStorageText,
    .HasStorageTechnology = nullptr,
    .IsStorageTechnologyOn = [] { return false; },
    .SwitchStorageTechnology = [] { return uint64_t{0}; },
    .IsDramInfoItem = IsDramInfoItem,
    .FormatDramTimingValue = FormatDramTimingValue,
};

std::optional<int32_t> ReadRailVoltage(const EFI_GUID& rail) {
  const auto* reading = LocateProtocol<VoltageReadingProtocol>(rail);
  uint32_t millivolts = 0;
  return reading && !IsError(reading->Read(&millivolts)) ? Reading(millivolts) : std::nullopt;
}

std::optional<int32_t> ReadBoardValue(BoardValue value) {
  switch (value) {
    case BOARD_CPU_MHZ: return ratioKnown ? ReadData(&BoardInfoDataProtocol::cpuMhz) : std::nullopt;
    case BOARD_REFERENCE_CLOCK: return ReadData(&BoardInfoDataProtocol::referenceClock);
    case BOARD_CPU_RATIO: return ReadRatio();
    case BOARD_CORE_MILLIVOLTS: return ReadMillivolts(SENSOR_CORE_VOLTAGE);
    case BOARD_CPU_TEMPERATURE: return ReadDegrees(SENSOR_CPU_TEMPERATURE);
    case BOARD_MOTHERBOARD_TEMPERATURE: return ReadDegrees(SENSOR_BOARD_TEMPERATURE);
    case BOARD_MEMORY_MHZ: return ReadData(&BoardInfoDataProtocol::memoryMhz);
    case BOARD_DRAM_MILLIVOLTS: return ReadRailVoltage(DramVoltageGuid);
    case BOARD_MEMORY_MEGABYTES: return ReadData(&BoardInfoDataProtocol::memoryMegabytes);
    case BOARD_12V_MILLIVOLTS: return ReadMillivolts(SENSOR_12V_RAIL);
    case BOARD_5V_MILLIVOLTS: return ReadMillivolts(SENSOR_5V_RAIL);
    case BOARD_3V3_MILLIVOLTS: return ReadMillivolts(SENSOR_3V3_RAIL);
    default:
      if (value < BOARD_FIRST_FAN || value >= BOARD_FIRST_FAN + FAN_SENSORS) return std::nullopt;
      return ReadSensor(&SensorQueryProtocol::ReadFanSpeed, FAN_SENSOR_TABLE[value - BOARD_FIRST_FAN].code);
  }
}

int32_t QueryBoardInfo(BoardValue value) { return ReadBoardValue(value).value_or(0); }

std::u16string LabeledText(std::u16string_view name, std::u16string_view value) {
  return Format(u"%s%s: %s%s", NORMAL_COLOR, name, VALUE_COLOR, value);
}

std::u16string GetDimmText(size_t slot) {
  constexpr std::u16string_view NAMES[DIMM_SLOTS] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1", u"DIMM_B2"};
  if (slot >= DIMM_SLOTS) return {};
  const auto* memory = LocateProtocol<MemoryInfoProtocol>();
  MemoryModuleRecord module = {};
  if (!memory || IsError(memory->GetModule(slot, &module))) return LabeledText(NAMES[slot], NOT_AVAILABLE);
  return LabeledText(NAMES[slot], Format(u"%s %dMB %dMHz", module.name, module.megabytes, module.mhz));
}

void PrepareBoardInfo() {
  LoadSaveFanConfig();
  BuildStorageTexts();
  BoardInfoProviders.QueryBoardInfo(BOARD_REFERENCE_CLOCK);
  BoardInfoProviders.QueryBoardInfo(BOARD_CPU_RATIO);
}

bool IsPageSlideEnabled() {
  constexpr size_t SETUP_NO_PAGE_SLIDES = 631;
  const ByteSpan setup = FindCachedSettings(u"Setup", SETUP_NO_PAGE_SLIDES + 1);
  return !setup.empty() && setup[SETUP_NO_PAGE_SLIDES] == 0;
}
