// The texts of the summary items.
#include "engine/support/print.h"
#include "pages/system_info/fan_sensors.h"
#include "pages/system_info/providers.h"
#include "platform/build_settings.h"
#include "platform/firmware.h"

namespace {

// Without trailing zeroes, but with at least one decimal.
std::u16string Decimal(int32_t value, int32_t unit, int places) {
  std::u16string text = Format(u"%d.%0*d", value / unit, places, value % unit);
  while (text.back() == u'0' && text[text.size() - 2] != u'.') text.pop_back();
  return text;
}

std::u16string Megahertz(int32_t value) { return Format(u"%d MHz", value); }
std::u16string Megabytes(int32_t value) { return Format(u"%d MB", value); }
std::u16string ReferenceClock(int32_t value) { return Decimal(value, 10'000, 4) + u" MHz"; }
std::u16string Ratio(int32_t value) { return Decimal(value, 100, 2) + u" x"; }
std::u16string Volts(int32_t value) { return Format(u"%d.%03d V", value / 1000, value % 1000); }
std::u16string Degrees(int32_t value) { return Format(u"%d°C", value); }

// A value outside its range is shown as a warning.
struct Measurement {
  SummaryItem item;
  BoardValue value;
  std::u16string (*format)(int32_t);
  int32_t lowest = INT32_MIN;
  int32_t highest = INT32_MAX;
};
constexpr Measurement MEASUREMENTS[] = {
    {SUMMARY_CPU_SPEED, BOARD_CPU_MHZ, Megahertz},
    {SUMMARY_REFERENCE_CLOCK, BOARD_REFERENCE_CLOCK, ReferenceClock},
    {SUMMARY_CPU_RATIO, BOARD_CPU_RATIO, Ratio},
    {SUMMARY_CORE_VOLTAGE, BOARD_CORE_MILLIVOLTS, Volts, INT32_MIN, 1700},
    {SUMMARY_CPU_TEMPERATURE, BOARD_CPU_TEMPERATURE, Degrees, INT32_MIN, 74},
    {SUMMARY_MOTHERBOARD_TEMPERATURE, BOARD_MOTHERBOARD_TEMPERATURE, Degrees, INT32_MIN, 59},
    {SUMMARY_MEMORY_SPEED, BOARD_MEMORY_MHZ, Megahertz},
    {SUMMARY_DRAM_VOLTAGE, BOARD_DRAM_MILLIVOLTS, Volts, INT32_MIN, 2000},
    {SUMMARY_MEMORY_SIZE, BOARD_MEMORY_MEGABYTES, Megabytes},
    {SUMMARY_3V3_RAIL, BOARD_3V3_MILLIVOLTS, Volts, 2970, 3630},
    {SUMMARY_5V_RAIL, BOARD_5V_MILLIVOLTS, Volts, 4500, 5500},
    {SUMMARY_12V_RAIL, BOARD_12V_MILLIVOLTS, Volts, 10800, 13200},
};

std::u16string WarnIf(bool warn, const std::u16string& text) {
  return warn ? Format(u"%s%s", WARNING_COLOR, text) : text;
}

std::u16string MeasurementText(const Measurement& measurement) {
  const auto value = ReadBoardValue(measurement.value);
  if (!value) return std::u16string(NOT_AVAILABLE);
  return WarnIf(*value < measurement.lowest || *value > measurement.highest, measurement.format(*value));
}

std::u16string CpuName() {
  auto* names = LocateProtocol<CpuNameProtocol>();
  const CpuNameRecord* record = nullptr;
  if (!names || IsError(names->GetRecord(names, 0, &record)) || !record) return u" ";
  return Format(u"%a", record->name);
}

std::u16string MemoryText() {
  const auto size = ReadBoardValue(BOARD_MEMORY_MEGABYTES);
  const auto speed = ReadBoardValue(BOARD_MEMORY_MHZ);
  if (!size) return std::u16string(NOT_AVAILABLE);
  return speed ? Format(u"%d MB (DDR4 %dMHz)", *size, *speed) : Megabytes(*size);
}

SummaryText FanText(SummaryItem item, const VFanVariable& settings) {
  constexpr int32_t RPM_PER_LIMIT_STEP = 100;
  const uint32_t row = item - SUMMARY_CPU_FAN;
  const int32_t reading = QueryBoardInfo(BoardValue{BOARD_FIRST_FAN + row});
  if (reading == 0) return {Format(u"%s%s", NORMAL_COLOR, NOT_AVAILABLE)};

  const std::optional<StoredFan> fan = FAN_SENSOR_TABLE[row].limit;
  const int32_t limit = fan ? settings.fans[*fan].lowSpeedLimit : 0;
  const bool tooSlow = limit != 0 && reading <= (limit + 1) * RPM_PER_LIMIT_STEP;
  const bool isFlow = item == SUMMARY_FLOW_1 || item == SUMMARY_FLOW_2;
  return {WarnIf(tooSlow, isFlow ? Format(u"%d L/M", int64_t{reading} * 24 / 1000) : Format(u"%d RPM", reading)),
          reading};
}

}  // namespace

std::optional<SummaryText> BuildSystemSummaryText(SummaryItem item) {
  const VFanVariable* fans = FindCachedVFan();
  if (!fans || FindCachedSettings(u"Setup").empty()) return std::nullopt;
  if (item >= SUMMARY_CPU_FAN && item <= SUMMARY_HIGH_AMP_FAN) return FanText(item, *fans);
  for (const Measurement& measurement : MEASUREMENTS) {
    if (measurement.item == item) return SummaryText{MeasurementText(measurement)};
  }
  switch (item) {
    case SUMMARY_FIRMWARE:
      return SummaryText{Format(u"%s BIOS Ver. %s%s", BOARD_MODEL, FIRMWARE_VERSION_MAJOR, FIRMWARE_VERSION_MINOR)};
    case SUMMARY_CPU_NAME: return SummaryText{CpuName()};
    case SUMMARY_MEMORY: return SummaryText{MemoryText()};
    case SUMMARY_SECOND_DRAM_VOLTAGE: return SummaryText{Volts(0)};
    default: return std::nullopt;
  }
}
