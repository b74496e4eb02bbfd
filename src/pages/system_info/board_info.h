// Live facts about the machine. Pages ask through BoardInfoProviders, so that a port to another board can replace a
// provider without touching them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The colour escapes in the providers' texts.
constexpr std::u16string_view NORMAL_COLOR = u"\x1B[;37;m";
constexpr std::u16string_view VALUE_COLOR = u"\x1B[;45;m";
constexpr std::u16string_view WARNING_COLOR = u"\x1B[;42;m";

constexpr size_t DIMM_SLOTS = 4;
constexpr size_t STORAGE_PORTS = 7;  // six SATA ports, then the M.2 socket
constexpr size_t FAN_SENSORS = 19;

enum BoardValue : uint32_t {
  BOARD_CPU_MHZ = 0,          // 0 until BOARD_CPU_RATIO has been answered
  BOARD_REFERENCE_CLOCK = 1,  // in units of 100 Hz
  BOARD_CPU_RATIO = 2,        // in hundredths
  BOARD_CORE_MILLIVOLTS = 3,
  BOARD_CPU_TEMPERATURE = 4,
  BOARD_MOTHERBOARD_TEMPERATURE = 5,
  BOARD_MEMORY_MHZ = 7,
  BOARD_DRAM_MILLIVOLTS = 8,
  BOARD_MEMORY_MEGABYTES = 10,
  BOARD_12V_MILLIVOLTS = 11,
  BOARD_5V_MILLIVOLTS = 12,
  BOARD_3V3_MILLIVOLTS = 13,
  BOARD_FIRST_FAN = 14,  // FAN_SENSORS values, in the order of the summary items
};

enum SummaryItem : uint32_t {
  SUMMARY_FIRMWARE,
  SUMMARY_CPU_NAME,
  SUMMARY_CPU_SPEED,
  SUMMARY_REFERENCE_CLOCK,
  SUMMARY_CPU_RATIO,
  SUMMARY_CORE_VOLTAGE,
  SUMMARY_CPU_TEMPERATURE,
  SUMMARY_MOTHERBOARD_TEMPERATURE,
  SUMMARY_MEMORY,
  SUMMARY_MEMORY_SPEED,
  SUMMARY_DRAM_VOLTAGE,
  SUMMARY_SECOND_DRAM_VOLTAGE,  // this board has no such rail: always 0 V
  SUMMARY_MEMORY_SIZE,
  SUMMARY_3V3_RAIL,
  SUMMARY_5V_RAIL,
  SUMMARY_12V_RAIL,
  SUMMARY_CPU_FAN,
  SUMMARY_CHASSIS_FAN_1,
  SUMMARY_CHASSIS_FAN_2,
  SUMMARY_CHASSIS_FAN_3,
  SUMMARY_PUMP_HEADER,
  SUMMARY_CPU_OPTIONAL_FAN,
  SUMMARY_EXTENSION_FAN_1,
  SUMMARY_EXTENSION_FAN_2,
  SUMMARY_EXTENSION_FAN_3,
  SUMMARY_ASSIST_FAN_1,
  SUMMARY_ASSIST_FAN_2,
  SUMMARY_ASSIST_FAN_3,
  SUMMARY_ASSIST_FAN_4,
  SUMMARY_ASSIST_FAN_5,
  SUMMARY_WATER_PUMP,
  SUMMARY_AIO_PUMP,
  SUMMARY_FLOW_1,
  SUMMARY_FLOW_2,
  SUMMARY_HIGH_AMP_FAN,
};
static_assert(SUMMARY_HIGH_AMP_FAN == 34);

struct SummaryText {
  std::u16string text;  // "N/A" when the board does not tell
  int32_t reading = 0;  // of a fan or a flow meter
};

enum ZyProfile : uint8_t { ZY_POWER_SAVING, ZY_NORMAL, ZY_OPTIMAL, ZY_CUSTOMIZED };
struct ZyProfileChoice {
  uint8_t profile;  // as stored: it may be out of range
  uint8_t count;
};

// What an information row shows beside its setting. A timing has a column for each channel up to DRAM_CHANNEL_B.
enum DramInfoKind : uint8_t {
  DRAM_CHANNEL_A = 0,
  DRAM_CHANNEL_B = 1,
  DRAM_CHANNEL_C = 2,
  DRAM_CHANNEL_D = 3,
  DRAM_ALL_CHANNELS = 4,
  DRAM_VOLTAGE = 255,
};

struct BoardInfoProviderTable {
  // 0 when the board does not tell.
  int32_t (*QueryBoardInfo)(BoardValue value);
  std::u16string (*GetDimmText)(size_t slot);
  // Nothing for an unknown item, or while the settings are not loaded.
  std::optional<SummaryText> (*BuildSystemSummaryText)(SummaryItem item);
  ZyProfileChoice (*GetZyProfile)();
  // A change is carried into the overclocking settings, and asks for a reset.
  void (*SetZyProfile)(uint8_t profile);
  std::u16string (*GetStorageText)(size_t port);
  // A page entry for a storage technology. Null on a board that offers none.
  bool (*HasStorageTechnology)();
  bool (*IsStorageTechnologyOn)();
  uint64_t (*SwitchStorageTechnology)();
  // DRAM_CHANNEL_B for a timing, DRAM_VOLTAGE for a voltage, nothing for any other question.
  std::optional<DramInfoKind> (*IsDramInfoItem)(uint16_t promptId);
  // Empty for a channel without modules.
  std::u16string (*FormatDramTimingValue)(uint16_t promptId, DramInfoKind kind);
};
extern const BoardInfoProviderTable BoardInfoProviders;

// Setup's entry step, once the variable cache and the setup services are up: loads the fans' settings, lists the
// drives and takes the first clock readings.
void PrepareBoardInfo();

bool IsPageSlideEnabled();
