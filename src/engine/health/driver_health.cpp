#include "engine/health/driver_health.h"

#include <algorithm>
#include <vector>

#include "engine/health/short_path_text.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/post_services.h"
#include "strings/driver_health.h"

namespace {

constexpr char16_t CONTROLLER_COUNT_NAME[] = u"DrvHealthCtrlCnt";
constexpr size_t MAX_MESSAGES = 15;
constexpr const char16_t* STATE_TEXTS[] = {u"Healthy", u"Repair Required",    u"Configuration Required",
                                           u"Failed",  u"Reconnect Required", u"Reboot Required"};

struct ControllerEntry {
  EFI_HANDLE controller;
  EFI_HANDLE child;
  EFI_DRIVER_HEALTH_STATUS health;
};

struct HealthReport {
  EFI_DRIVER_HEALTH_STATUS health = EfiDriverHealthStatusFailed;
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
  EFI_HII_HANDLE form = nullptr;
};

// Only the handle is kept, since the driver may be unloaded while its page is shown.
EFI_HANDLE currentDriver;
std::vector<ControllerEntry> controllers;

EFI_HANDLE FindDriver(size_t number) {
  const std::vector<EFI_HANDLE> drivers = LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::GUID);
  return number < drivers.size() ? drivers[number] : nullptr;
}

std::optional<EFI_DRIVER_HEALTH_STATUS> GetHealth(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  auto* protocol = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
  EFI_DRIVER_HEALTH_STATUS health = EfiDriverHealthStatusFailed;
  if (!protocol || IsError(protocol->GetHealthStatus(protocol, controller, child, &health, nullptr, nullptr))) {
    return std::nullopt;
  }
  return health;
}

std::optional<HealthReport> GetReport(const ControllerEntry& entry) {
  auto* protocol = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(currentDriver);
  HealthReport report;
  EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
  if (!protocol || IsError(protocol->GetHealthStatus(protocol, entry.controller, entry.child, &report.health, &messages,
                                                     &report.form))) {
    return std::nullopt;
  }
  report.messages.reset(messages);
  return report;
}

bool Repair(const ControllerEntry& entry) {
  auto* protocol = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(currentDriver);
  return protocol && !IsError(protocol->Repair(protocol, entry.controller, entry.child, nullptr));
}

// The name of the controller or, without one, of the driver, in the driver's first language.
std::optional<std::u16string> GetComponentName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  if (!names || !names->SupportedLanguages) return std::nullopt;
  const std::string_view languages = names->SupportedLanguages;
  const std::string language(languages.substr(0, languages.find(';')));
  const char16_t* name = nullptr;
  const EFI_STATUS status = controller ? names->GetControllerName(names, controller, child, language.c_str(), &name)
                                       : names->GetDriverName(names, language.c_str(), &name);
  if (IsError(status) || !name) return std::nullopt;
  return name;
}

// A state that the standard does not know is left out, like one that could not be had.
std::u16string Line(std::u16string name, std::optional<EFI_DRIVER_HEALTH_STATUS> health) {
  if (!health || *health >= std::size(STATE_TEXTS)) return name;
  return Format(u"%s     %s", name, STATE_TEXTS[*health]);
}

uintptr_t Address(EFI_HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

// Whether the user chose the first button.
bool ShowHealthBox(const std::u16string& message, uint8_t type) {
  auto* services = LocateProtocol<PostServicesProtocol>();
  if (!services) return false;
  uint8_t answer = UINT8_MAX;
  const std::u16string title = GetHiiString(STR_DRIVER_HEALTH);
  return !IsError(services->ShowMessageBox(title.c_str(), message.c_str(), type, &answer)) && answer == 0;
}

void LeadToForm(QuestionRecord& question, EFI_HII_HANDLE form) {
  auto& pages = CurrentTables().pages;
  const auto page = std::ranges::find(pages, form, &PageRecord::hiiHandle);
  if (page == pages.end()) return;
  question.targetPageIndex = page->pageIndex;
  page->flags &= ~PAGE_FLAG_HIDDEN;
  if (page->pageIndex != question.pageIndex) page->parentIndex = question.pageIndex;
}

void Reconnect(const ControllerEntry& entry) {
  if (!ShowHealthBox(GetHiiString(STR_RECONNECT_CONTROLLER), MESSAGE_BOX_OK_CANCEL)) return;
  BootServices()->DisconnectController(entry.controller, nullptr, nullptr);
  BootServices()->ConnectController(entry.controller, nullptr, nullptr, true);
}

void Reboot() {
  if (!ShowHealthBox(GetHiiString(STR_REBOOT_SYSTEM), MESSAGE_BOX_OK_CANCEL)) return;
  for (const ControllerEntry& entry : std::exchange(controllers, {})) {
    if (entry.health == EfiDriverHealthStatusRepairRequired) Repair(entry);
  }
  RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace

std::optional<std::u16string> GetDriverHealthName(size_t driverNumber) {
  const EFI_HANDLE driver = FindDriver(driverNumber);
  if (!driver) return std::nullopt;
  const auto health = GetHealth(driver, nullptr, nullptr);
  if (const auto name = GetComponentName(driver, nullptr, nullptr)) return Line(*name, health);
  const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver);
  return path ? Line(DevicePathToShortText(path), health) : Format(u"Driver At Handle %x", Address(driver));
}

uint16_t BuildDriverHealthList(size_t driverNumber) {
  controllers.clear();
  currentDriver = FindDriver(driverNumber);
  if (!currentDriver) return 0;

  const auto list = [](EFI_HANDLE controller, EFI_HANDLE child) {
    const auto health = controllers.size() < UINT16_MAX ? GetHealth(currentDriver, controller, child) : std::nullopt;
    if (health) controllers.push_back({controller, child, *health});
    return health.has_value();
  };
  const std::vector<EFI_HANDLE> handles = LocateAllHandles();
  for (EFI_HANDLE controller : handles) {
    if (!list(controller, nullptr)) continue;
    for (EFI_HANDLE child : handles) list(controller, child);
  }
  return static_cast<uint16_t>(controllers.size());
}

EFI_STATUS UpdateDrvHealthCtrlCnt(size_t driverNumber) {
  const uint64_t count = BuildDriverHealthList(driverNumber);
  const EFI_STATUS status = WriteNvram(CONTROLLER_COUNT_NAME, DriverHealthCountGuid, VARIABLE_BS, BytesOf(count));
  if (const auto index = FindVariableIndex(CONTROLLER_COUNT_NAME, DriverHealthCountGuid)) {
    SetCachedValue(*index, BytesOf(count));
  }
  return status;
}

std::optional<std::u16string> GetControllerHealthName(size_t entryNumber) {
  if (entryNumber >= controllers.size()) return std::nullopt;
  ControllerEntry& entry = controllers[entryNumber];
  const auto health = GetHealth(currentDriver, entry.controller, entry.child);
  if (!health) return std::nullopt;
  entry.health = *health;
  const auto name = GetComponentName(currentDriver, entry.controller, entry.child);
  return Line(name ? *name : Format(u"Controller %x Child %x", Address(entry.controller), Address(entry.child)),
              health);
}

void DriverHealthMenu(QuestionRecord& question, size_t entryNumber) {
  if (entryNumber >= controllers.size() || !LocateProtocol<PostServicesProtocol>()) return;
  const ControllerEntry entry = controllers[entryNumber];
  if (entry.health == EfiDriverHealthStatusReconnectRequired) return Reconnect(entry);
  if (entry.health == EfiDriverHealthStatusRebootRequired) return Reboot();
  if (entry.health == EfiDriverHealthStatusRepairRequired && !Repair(entry)) return;

  const auto report = GetReport(entry);
  if (!report) return;
  controllers[entryNumber].health = report->health;
  // The state that the line showed decides, and a repair that leaves the controller to be configured leads on.
  const bool wantsConfiguring = entry.health == EfiDriverHealthStatusConfigurationRequired ||
                                (entry.health == EfiDriverHealthStatusRepairRequired &&
                                 report->health == EfiDriverHealthStatusConfigurationRequired);
  const bool configure = report->form && wantsConfiguring;
  if (configure || entry.health != EfiDriverHealthStatusConfigurationRequired) {
    ShowDriverHealthMessages(report->messages.get());
  }
  if (configure) LeadToForm(question, report->form);
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  std::u16string text;
  for (size_t i = 0; messages && i < MAX_MESSAGES && messages[i].HiiHandle; ++i) {
    if (messages[i].StringId == INVALID_STRING_ID) continue;
    if (const auto line = FindHiiString(messages[i].HiiHandle, messages[i].StringId)) text += *line + u'\n';
  }
  if (!text.empty()) ShowHealthBox(text, MESSAGE_BOX_OK);
}
