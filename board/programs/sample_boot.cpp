// Stands in for an operating system's loader: it shows how it was started, on the screen and in the debug log.
#include "engine/support/hex.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/loaded_image.h"

namespace {

void Show(std::u16string_view text) {
  SystemTable()->ConOut->OutputString(SystemTable()->ConOut, Format(u"  %s\r\n", text).c_str());
}

void Report(std::u16string_view label, std::u16string_view value) {
  Show(Format(u"%s: %s", label, value));
  DebugPrint("sample boot: %s: %s\n", label, value);
}

std::u16string PathText(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  const PoolPtr<char16_t> text(converter && path ? converter->ConvertDevicePathToText(path, true, true) : nullptr);
  return text ? text.get() : u"unknown";
}

EFI_INPUT_KEY WaitForKey() {
  auto* input = SystemTable()->ConIn;
  EFI_INPUT_KEY key;
  UINTN index;
  while (IsError(input->ReadKeyStroke(input, &key))) BootServices()->WaitForEvent(1, &input->WaitForKey, &index);
  return key;
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  BootServices()->SetWatchdogTimer(0, 0, 0, nullptr);
  system->ConOut->SetAttribute(system->ConOut, TextAttribute(EFI_LIGHTGRAY, EFI_BLACK));
  system->ConOut->ClearScreen(system->ConOut);
  Show(u"\r\n  The sample boot program is running.\r\n");

  const auto& loaded = *HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const auto current = ReadNvramValue<uint16_t>(u"BootCurrent", EFI_GLOBAL_VARIABLE);
  Report(u"BootCurrent", current ? Format(u"%04X", *current) : u"not set");
  Report(u"Device", PathText(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(loaded.DeviceHandle)));
  Report(u"File", PathText(loaded.FilePath));
  Report(u"Optional data", BytesToConfigHex({static_cast<const uint8_t*>(loaded.LoadOptions), loaded.LoadOptionsSize}));

  Show(u"\r\n  Enter: restart    S: switch off    Esc: return to the firmware");
  DebugPrint("sample boot: waiting for a key\n");
  for (;;) {
    const EFI_INPUT_KEY key = WaitForKey();
    if (key.ScanCode == SCAN_ESC) return EFI_SUCCESS;
    if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) RuntimeServices()->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    if (key.UnicodeChar == u's' || key.UnicodeChar == u'S') {
      RuntimeServices()->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
    }
  }
}
