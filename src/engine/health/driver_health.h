// The lines and actions of the driver-health pages: one line per driver that reports health, then one per controller
// of the chosen driver.
#pragma once

#include <optional>
#include <string>

#include "engine/setup_data/records.h"
#include "platform/uefi/driver_health.h"

inline constexpr EFI_GUID DriverHealthCountGuid = Guid("58279C2D-FB19-466E-B42E-CD437016DC25");

// Drivers are numbered in the firmware's order of handles. Nothing past the last.
std::optional<std::u16string> GetDriverHealthName(size_t driverNumber);

// Makes the driver current and lists its controllers and their children. Returns the number of entries.
uint16_t BuildDriverHealthList(size_t driverNumber);
// The same, then stores that number in "DrvHealthCtrlCnt" and its cache entry.
EFI_STATUS UpdateDrvHealthCtrlCnt(size_t driverNumber);

// Also refreshes the state that DriverHealthMenu goes by. Nothing when there is no such entry or its driver fails.
std::optional<std::u16string> GetControllerHealthName(size_t entryNumber);
// Does what the entry's state asks for. When that is configuring, `question` comes to lead to the driver's form.
void DriverHealthMenu(QuestionRecord& question, size_t entryNumber);

// `messages` may be null.
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages);
