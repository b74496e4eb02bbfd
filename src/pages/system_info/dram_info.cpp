// The timings and voltages in force, which the memory pages show beside their settings. The board's forms name a
// setting by the string id of its prompt.
#include <algorithm>
#include <span>

#include "engine/support/print.h"
#include "pages/cpu/cpu_registers.h"
#include "pages/system_info/providers.h"
#include "platform/uefi/board_info.h"
#include "post/board_query.h"

namespace {

struct TimingField {
  uint16_t promptId;
  uint16_t offset;
  uint8_t shift;
  uint16_t mask;
};

// Generation 1: registers of DRAM_CONTROLLER.
constexpr uint16_t PROMPT_COMMAND_RATE = 1182;  // counts from 0 in its register
constexpr uint16_t PROMPT_READ_LATENCY = 1126;  // one register holds it for both channels
constexpr TimingField DRAM_REGISTER_TABLE_F15[] = {
    {1114, 0x200, 0, 0x1F}, {1116, 0x200, 8, 0x1F},  {1118, 0x200, 16, 0x1F}, {1120, 0x200, 24, 0x3F},
    {1182, 0x094, 20, 0x1}, {1122, 0x204, 0, 0x7F},  {1221, 0x204, 24, 0xF},  {1223, 0x204, 8, 0xF},
    {1229, 0x204, 12, 0xF}, {1124, 0x20C, 8, 0xF},   {1231, 0x20C, 12, 0xF},  {1219, 0x20C, 0, 0x1F},
    {1225, 0x22C, 0, 0x1F}, {1227, 0x204, 16, 0x3F}, {1126, 0x2A0, 0, 0x7FF}, {1245, 0x218, 30, 0x3},
    {1247, 0x218, 24, 0xF}, {1249, 0x218, 16, 0xF},  {1251, 0x218, 8, 0xF},   {1253, 0x218, 0, 0xF},
    {1255, 0x21C, 28, 0xF}, {1257, 0x21C, 24, 0xF},  {1259, 0x21C, 16, 0x1F}, {1261, 0x21C, 8, 0x1F},
};

// Generations 2 to 6: registers of each channel's controller.
constexpr TimingField DRAM_REGISTER_TABLE_UMC[] = {
    {1114, 0x204, 0, 0x3F},  {1118, 0x208, 16, 0x3F}, {1120, 0x204, 8, 0x7F},   {1296, 0x204, 16, 0x3F},
    {1298, 0x204, 24, 0x3F}, {1229, 0x20C, 8, 0x1F},  {1223, 0x20C, 0, 0x1F},   {1302, 0x208, 0, 0xFF},
    {1304, 0x20C, 0, 0x1F},  {1306, 0x20C, 8, 0x1F},  {1308, 0x210, 0, 0x7F},   {1310, 0x214, 8, 0x1F},
    {1312, 0x214, 16, 0x7F}, {1314, 0x218, 0, 0x7F},  {1316, 0x21C, 20, 0xFFF}, {1318, 0x220, 24, 0xF},
    {1320, 0x224, 24, 0xF},  {1322, 0x260, 0, 0x7FF}, {1324, 0x260, 11, 0x7FF}, {1326, 0x260, 22, 0x3FF},
    {1328, 0x214, 0, 0x3F},  {1330, 0x20C, 24, 0x1F}, {1332, 0x228, 8, 0x1F},   {1334, 0x228, 0, 0xF},
    {1336, 0x224, 16, 0xF},  {1338, 0x224, 8, 0xF},   {1340, 0x224, 0, 0xF},    {1342, 0x220, 16, 0xF},
    {1344, 0x220, 8, 0xF},   {1346, 0x220, 0, 0xF},   {1348, 0x254, 24, 0x1F},
};

struct Resistance {
  uint8_t code;
  std::u16string_view ohms;
};
constexpr Resistance DRIVE_STRENGTHS[] = {
    {1, u"  120"}, {3, u"   60"}, {7, u"   40"}, {15, u"   30"}, {31, u"   24"}, {63, u"   20"},
};
constexpr Resistance TERMINATIONS[] = {
    {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},  {13, u"   96"},  {15, u"   80"},
    {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},  {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"},
    {113, u" 36.9"}, {116, u" 34.3"}, {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"},
};

// Generation 1: registers behind the controller's index register.
struct PhyField {
  uint16_t promptId;
  uint32_t index;
  uint8_t mask;
  std::span<const Resistance> values;
};
constexpr PhyField DRAM_PHY_TABLE_F15[] = {
    {1184, 0x3041, 0x3F, DRIVE_STRENGTHS}, {1185, 0x209041, 0x3F, DRIVE_STRENGTHS},
    {1186, 0x4041, 0x3F, DRIVE_STRENGTHS}, {1187, 0x102041, 0x3F, DRIVE_STRENGTHS},
    {1188, 0x10041, 0x7F, TERMINATIONS},   {1189, 0x18041, 0x7F, TERMINATIONS},
    {1190, 0x1B04D, 0xF, TERMINATIONS},
};

struct VoltageField {
  uint16_t promptId;
  EFI_GUID rail;
};
constexpr VoltageField DRAM_VOLTAGE_TABLE[] = {
    {911, CoreVoltageGuid},
    {923, SocVoltageGuid},
    {1073, DramVoltageGuid},
    {931, PllVoltageGuid},
    {1083, DramTerminationVoltageGuid},
    {961, ChipsetVoltageGuid},
    {974, StandbyVoltageGuid},
};

template <typename Row, size_t COUNT>
const Row* FindRow(const Row (&table)[COUNT], uint16_t promptId) {
  const Row* row = std::ranges::find(table, promptId, &Row::promptId);
  return row == std::end(table) ? nullptr : row;
}

enum class MemoryController { Unknown, F15, Umc };

MemoryController BoardMemoryController() {
  const uint8_t generation = ReadBoardCpuTypeByte().value_or(BoardCpuType{}).code;
  if (generation == 1) return MemoryController::F15;
  return generation >= 2 && generation <= 6 ? MemoryController::Umc : MemoryController::Unknown;
}

std::u16string TimingText(uint32_t value) { return Format(u"%5d", value); }

std::u16string PhyText(const PhyField& field) {
  constexpr uint16_t PHY_INDEX = 0x98, PHY_DATA = 0x9C;
  constexpr int MAX_POLLS = 10'000;
  PciConfigWrite32(DRAM_CONTROLLER, PHY_INDEX, field.index);
  for (int polls = 0; BitField(PciConfigRead32(DRAM_CONTROLLER, PHY_INDEX), 31, 31) == 0; ++polls) {
    if (polls == MAX_POLLS) return std::u16string(NOT_AVAILABLE);
  }
  const uint8_t code = PciConfigRead32(DRAM_CONTROLLER, PHY_DATA) & field.mask;
  const auto value = std::ranges::find(field.values, code, &Resistance::code);
  return value != field.values.end() ? std::u16string(value->ohms) : TimingText(0);
}

std::u16string F15Text(uint16_t promptId, DramInfoKind channel) {
  constexpr uint16_t FIRST_MODULE_BASE = 0x40, SECOND_MODULE_BASE = 0x48;
  SelectDramController(channel);
  if ((PciConfigRead32(DRAM_CONTROLLER, FIRST_MODULE_BASE) | PciConfigRead32(DRAM_CONTROLLER, SECOND_MODULE_BASE)) ==
      0) {
    return {};
  }
  if (const TimingField* field = FindRow(DRAM_REGISTER_TABLE_F15, promptId)) {
    const unsigned shift = promptId == PROMPT_READ_LATENCY && channel == DRAM_CHANNEL_B ? 16 : field->shift;
    const uint32_t value = PciConfigRead32(DRAM_CONTROLLER, field->offset) >> shift & field->mask;
    return TimingText(promptId == PROMPT_COMMAND_RATE ? value + 1 : value);
  }
  const PhyField* field = FindRow(DRAM_PHY_TABLE_F15, promptId);
  return field ? PhyText(*field) : u"";
}

std::u16string UmcText(uint16_t promptId, DramInfoKind channel) {
  constexpr uint32_t CHANNEL_STATUS = 0x104;
  const uint32_t base = channel == DRAM_CHANNEL_A ? UMC_CHANNEL_A : UMC_CHANNEL_B;
  const TimingField* field = FindRow(DRAM_REGISTER_TABLE_UMC, promptId);
  if (!field || BitField(ReadSmn(base + CHANNEL_STATUS), 31, 31) == 0) return {};
  return TimingText(ReadSmn(base + field->offset) >> field->shift & field->mask);
}

std::u16string VoltageText(uint16_t promptId) {
  const VoltageField* field = FindRow(DRAM_VOLTAGE_TABLE, promptId);
  const auto millivolts = field ? ReadRailVoltage(field->rail) : std::nullopt;
  return millivolts ? Format(u"%d.%03dV", *millivolts / 1000, *millivolts % 1000) : std::u16string(NOT_AVAILABLE);
}

bool IsTiming(uint16_t promptId) {
  switch (BoardMemoryController()) {
    case MemoryController::F15:
      return FindRow(DRAM_REGISTER_TABLE_F15, promptId) || FindRow(DRAM_PHY_TABLE_F15, promptId);
    case MemoryController::Umc: return FindRow(DRAM_REGISTER_TABLE_UMC, promptId);
    default: return false;
  }
}

}  // namespace

std::optional<DramInfoKind> IsDramInfoItem(uint16_t promptId) {
  if (IsTiming(promptId)) return DRAM_CHANNEL_B;
  if (FindRow(DRAM_VOLTAGE_TABLE, promptId)) return DRAM_VOLTAGE;
  return std::nullopt;
}

std::u16string FormatDramTimingValue(uint16_t promptId, DramInfoKind kind) {
  if (kind == DRAM_VOLTAGE) return VoltageText(promptId);
  if (kind == DRAM_ALL_CHANNELS) return Format(u"%3d", 0);
  if (kind > DRAM_CHANNEL_B) return {};
  switch (BoardMemoryController()) {
    case MemoryController::F15: return F15Text(promptId, kind);
    case MemoryController::Umc: return UmcText(promptId, kind);
    default: return {};
  }
}
