#include "board/firmware_update.h"

#include "engine/support/nvram.h"
#include "engine/support/strings.h"
#include "engine/support/system_tables.h"
#include "platform/build_settings.h"
#include "platform/firmware.h"
#include "platform/uefi/firmware_update.h"

namespace board {
namespace {

constexpr uint64_t BOOT_TO_FIRMWARE_UI = 1;

void Append(std::vector<uint8_t>& list, ByteSpan bytes) { list.insert(list.end(), bytes.begin(), bytes.end()); }

// The blocks after the first, with the one that ends the list.
ByteSpan LaterBlocks() {
  const EFI_HOB_GENERIC_HEADER* end = GetHobList();
  const auto* second = reinterpret_cast<const uint8_t*>(end) + end->HobLength;
  FindNextHobByType(EFI_HOB_TYPE_END_OF_HOB_LIST, &end);
  return {second, reinterpret_cast<const uint8_t*>(end + 1)};
}

uint32_t EFIAPI Refuse(const void*, FirmwareUpdateProtocol::Progress, uint32_t) { return 1; }

}  // namespace

void EnterBootMode(uint32_t mode, ByteSpan capsule) {
  const auto* old = GetHobList();
  auto first = ReadAt<EFI_HOB_HANDOFF_INFO_TABLE>({reinterpret_cast<const uint8_t*>(old), old->HobLength}, 0);
  first.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(first), 0};
  first.BootMode = mode;
  const EFI_HOB_UEFI_CAPSULE block = {
      {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(block), 0}, reinterpret_cast<uintptr_t>(capsule.data()), capsule.size()};

  static std::vector<uint8_t> list;
  Append(list, BytesOf(first));
  if (!capsule.empty()) Append(list, BytesOf(block));
  Append(list, LaterBlocks());
  BootServices()->InstallConfigurationTable(&EFI_HOB_LIST_GUID, list.data());
  WriteNvram(u"OsIndications", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesOf(BOOT_TO_FIRMWARE_UI));
}

void InstallResidentUpdateDriver() {
  static const std::string model = UnicodeToAsciiDup(BOARD_MODEL);
  static const std::string major = UnicodeToAsciiDup(FIRMWARE_VERSION_MAJOR);
  static const std::string minor = UnicodeToAsciiDup(FIRMWARE_VERSION_MINOR);
  static const std::string date = UnicodeToAsciiDup(FIRMWARE_DATE);
  static FirmwareUpdateInfo info = {
      .versionMajor = major.c_str(), .versionMinor = minor.c_str(), .date = date.c_str(), .model = model.c_str()};
  static FirmwareUpdateProtocol protocol = {.UpdateInfo = &info, .Flash = Refuse, .Check = Refuse};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &protocol);
}

}  // namespace board
