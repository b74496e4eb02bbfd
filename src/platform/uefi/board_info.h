// What the board's drivers tell about the processor, the memory, the sensors and the chipset.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

struct BoardInfoDataProtocol {
  static constexpr EFI_GUID GUID = Guid("B2D7E4A1-5C38-4F96-8E0B-71A4C9D3562F");

  uint64_t cpuMhz;
  uint64_t referenceClock;  // in units of 100 Hz
  uint64_t ratio;           // in hundredths
  uint64_t memoryMhz;
  uint64_t memoryMegabytes;
};

enum SensorCode : uint16_t {
  SENSOR_CPU_TEMPERATURE = 842,
  SENSOR_BOARD_TEMPERATURE = 848,
  SENSOR_CPU_FAN = 849,
  SENSOR_CHASSIS_FAN_1,
  SENSOR_CHASSIS_FAN_2,
  SENSOR_CHASSIS_FAN_3,
  SENSOR_PUMP_HEADER,
  SENSOR_CPU_OPTIONAL_FAN,
  SENSOR_EXTENSION_FAN_1,
  SENSOR_EXTENSION_FAN_2,
  SENSOR_EXTENSION_FAN_3,
  SENSOR_ASSIST_FAN_1,
  SENSOR_ASSIST_FAN_2,
  SENSOR_ASSIST_FAN_3,
  SENSOR_ASSIST_FAN_4,
  SENSOR_ASSIST_FAN_5,
  SENSOR_WATER_PUMP,
  SENSOR_AIO_PUMP,
  SENSOR_FLOW_1,
  SENSOR_FLOW_2,
  SENSOR_CORE_VOLTAGE = 867,
  SENSOR_3V3_RAIL,
  SENSOR_5V_RAIL,
  SENSOR_12V_RAIL,
  SENSOR_HIGH_AMP_FAN = 2417,
};

// Each call fails for a sensor that the board does not have.
struct SensorQueryProtocol {
  static constexpr EFI_GUID GUID = Guid("4E81C0D6-93AF-4B27-A5D4-0C6F2E78B913");

  EFI_STATUS(EFIAPI* ReadTemperature)(SensorCode code, int32_t* tenthsOfDegree);
  EFI_STATUS(EFIAPI* ReadVoltage)(SensorCode code, int32_t* millivolts);
  EFI_STATUS(EFIAPI* ReadFanSpeed)(SensorCode code, int32_t* rpm);
};

struct CpuNameRecord {
  uint64_t reserved[2];
  const char* name;
};
static_assert(offsetof(CpuNameRecord, name) == 2 * sizeof(void*));

struct CpuNameProtocol {
  static constexpr EFI_GUID GUID = Guid("D96A3F20-7E15-48CB-B7A2-5F08E1C4D637");

  // The record stays the board's.
  EFI_STATUS(EFIAPI* GetRecord)(CpuNameProtocol* self, uint64_t processor, const CpuNameRecord** record);
};

struct MemoryModuleRecord {
  const char16_t* name;
  uint32_t megabytes;
  uint32_t mhz;
};

struct MemoryInfoProtocol {
  static constexpr EFI_GUID GUID = Guid("1C57B8E9-A460-4D3E-9F71-C82B05D6A4E8");

  // Fails for an empty slot.
  EFI_STATUS(EFIAPI* GetModule)(uint8_t slot, MemoryModuleRecord* record);
};

// Installed once for each rail, under that rail's GUID.
struct VoltageReadingProtocol {
  EFI_STATUS(EFIAPI* Read)(uint32_t* millivolts);
};
inline constexpr EFI_GUID CoreVoltageGuid = Guid("7A0E94C3-2B6D-4185-BC49-E3D1F5087A26");
inline constexpr EFI_GUID SocVoltageGuid = Guid("F3482D7B-C19E-4A50-86E7-2A9B6C04D1F5");
inline constexpr EFI_GUID DramVoltageGuid = Guid("6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF");
inline constexpr EFI_GUID PllVoltageGuid = Guid("08C5E617-4DF2-4E9A-93B0-B74A18E2C65D");
inline constexpr EFI_GUID ChipsetVoltageGuid = Guid("A5B91E4C-68D3-4702-8F2C-194E7D30B8A6");
inline constexpr EFI_GUID StandbyVoltageGuid = Guid("52F07CA8-E93B-46D1-A18E-6D35C9F2407B");
inline constexpr EFI_GUID DramTerminationVoltageGuid = Guid("C7164B95-0A8F-4C63-B5D9-83E02F6A1D74");

struct ChipsetInfoProtocol {
  static constexpr EFI_GUID GUID = Guid("DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB");
  static constexpr uint8_t NO_BRIDGE = 255;

  uint32_t deviceId;    // the PCI device id above the vendor id
  uint8_t bridgeIndex;  // which of the processor's general-purpose ports the chipset hangs on
};
