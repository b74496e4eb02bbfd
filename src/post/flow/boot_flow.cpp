#include "post/flow/boot_flow.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "post/boot/boot_paths.h"
#include "post/boot/launch.h"
#include "post/dialogs/post_dialogs.h"
#include "post/flow/post_keys.h"
#include "post/flow/post_state.h"
#include "post/logo/picture_decoders.h"
#include "post/logo/post_graphics.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"

namespace {

constexpr EFI_GUID TpmBootFlowGuid = Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D");
constexpr EFI_GUID BUILT_IN_BOOT_FILE = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");
constexpr uint64_t BOOT_TO_FIRMWARE_UI = 0x01;
constexpr uint16_t MAIN_CLASS = 1, MAIN_FORM = 0x2713;

EFI_STATUS RequestBootMenu(const BootFlowEntry&) {
  const uint32_t passwords = GetPasswordState();
  const bool refused = (passwords & FIRST_PASSWORD_SET) &&
                       (!(passwords & SECOND_PASSWORD_SET) || Security().accessLevel == ACCESS_RESTRICTED);
  if (refused) return EFI_SUCCESS;
  Post.status = POST_STATUS_BOOT_MENU;
  CurrentPost().setupRequested = true;
  return EFI_SUCCESS;
}

EFI_STATUS BootHotKeyOption(const BootFlowEntry&) {
  const std::optional<uint16_t> number = HotKeyOption();
  return number ? BootOptionWithBootCurrent(*number) : EFI_NOT_FOUND;
}

EFI_STATUS RequestFirstOptionOnlyFlow(const BootFlowEntry&) {
  CurrentPost().pendingBootFlow = BOOT_FLOW_FIRST_OPTION_ONLY;
  return EFI_SUCCESS;
}

// The platform gives no size, so the file's own has to do.
void DrawBmp(const uint8_t* picture, uint64_t x, uint64_t y) {
  if (!picture || picture[0] != 'B' || picture[1] != 'M') return;
  constexpr size_t FILE_SIZE_OFFSET = 2;
  const auto size = ReadAt<uint32_t>({picture, FILE_SIZE_OFFSET + sizeof(uint32_t)}, FILE_SIZE_OFFSET);
  BltPicture decoded;
  if (IsError(ConvertBmpToBlt({picture, size}, decoded))) return;
  DrawBltImage(reinterpret_cast<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(decoded.buffer.data()), PLACE_CUSTOM,
               decoded.width, decoded.height, x, y, decoded.width);
}

EFI_STATUS ShowBootFlowPicture(const BootFlowEntry&) {
  auto* source = LocateProtocol<BootFlowPictureProtocol>();
  if (!source) return EFI_NOT_FOUND;
  uint64_t x = 0, y = 0;
  const uint8_t* picture = nullptr;
  const EFI_STATUS status = source->GetPicture(source, &x, &y, &picture);
  if (IsError(status)) return status;
  DrawBmp(picture, x, y);
  return source->ReleasePicture(source);
}

// The conditions without a name are asked for by other firmware components, which own those form sets.
// clang-format off
BootFlowEntry BOOT_FLOW_TABLE[] = {
    {.condition = BOOT_FLOW_NORMAL},
    {.condition = BOOT_FLOW_START_MODE, .formSetClass = MAIN_CLASS, .formId = MAIN_FORM, .goToPage = true},
    {.condition = BOOT_FLOW_SECOND_START_MODE, .formSetClass = MAIN_CLASS, .formId = MAIN_FORM, .goToPage = true},
    {.condition = 1, .formSetClass = 0xF00C, .formId = 1, .goToPage = true, .useCallbackStatus = false,
     .tryDefaultBoot = true},
    {.condition = 2, .formSetClass = 0x40, .formId = 1, .goToPage = true, .tryDefaultBoot = true},
    {.condition = 9, .formSetClass = 0x79, .formId = 1, .goToPage = true, .tryDefaultBoot = true},
    {.condition = BOOT_FLOW_OS_SETUP, .formSetClass = MAIN_CLASS, .formId = MAIN_FORM, .goToPage = true,
     .tryDefaultBoot = true},
    {.condition = BOOT_FLOW_SHOW_PICTURE, .callback = ShowBootFlowPicture},
    {.condition = BOOT_FLOW_HOTKEY_BOOT, .callback = BootHotKeyOption},
    {.condition = BOOT_FLOW_BOOT_MENU, .callback = RequestBootMenu},
    {.condition = BOOT_FLOW_KEY_CALLBACK},
    {.condition = BOOT_FLOW_SKIP_SETUP, .notStarted = true, .skipSetup = true},
    {.condition = BOOT_FLOW_FIRST_OPTION_ONLY, .tryDefaultBoot = true, .skipSetup = true,
     .callback = RequestFirstOptionOnlyFlow},
};
// clang-format on

const BootFlowEntry* CurrentEntry() {
  const uint32_t tpmRequest = ReadNvramValue<uint32_t>(u"TPMBootFlow", TpmBootFlowGuid).value_or(BOOT_FLOW_NORMAL);
  return FindBootFlowEntry(tpmRequest != BOOT_FLOW_NORMAL ? tpmRequest : ReadBootFlow());
}

void SelectBootFlowPage(const BootFlowEntry& row) {
  for (uint16_t index = 0; index < GetPageCount(); ++index) {
    const PageRecord& page = *GetPageByIndex(index);
    const FormSetGuidRecord* formSet = GetPageFormSet(page);
    if (formSet && formSet->formSetClass == row.formSetClass && formSet->subclass == row.formSetSubclass &&
        page.formId == row.formId) {
      CurrentPost().setupRequested = true;
      BuildTimeSetupData().startPageIndex = index;
      return;
    }
  }
}

void ShowBootFlowMessage(const BootFlowEntry& row) {
  SwitchConsoleToText();
  if (auto* console = SystemTable()->ConOut) console->Reset(console, false);
  TextModeSize mode = {};
  if (!QueryTextModeSize(mode)) mode = {FALLBACK_TEXT_COLUMNS, FALLBACK_TEXT_ROWS};
  SetTextLayout(mode.columns, mode.rows);
  ClearTextScreen();
  ShowTimedTextMessageBox(u"", GetHiiString(row.messageId).c_str(), row.messageSeconds, nullptr);
}

}  // namespace

EFI_STATUS WriteBootFlow(uint32_t condition) {
  return WriteNvram(u"BootFlow", BootFlowGuid, VARIABLE_BS, BytesOf(condition));
}

EFI_STATUS ResetBootFlow() {
  CurrentPost().pendingBootFlow = BOOT_FLOW_NORMAL;
  --Post.flowNesting;
  return WriteBootFlow(BOOT_FLOW_NORMAL);
}

BootFlowEntry* FindBootFlowEntry(uint32_t condition) {
  BootFlowEntry* row = std::ranges::find(BOOT_FLOW_TABLE, condition, &BootFlowEntry::condition);
  return row == std::end(BOOT_FLOW_TABLE) ? nullptr : row;
}

EFI_STATUS ProcessBootFlow() {
  const BootFlowEntry* row = CurrentEntry();
  if (!row) return EFI_SUCCESS;
  const EFI_STATUS status = row->callback ? row->callback(*row) : EFI_SUCCESS;
  if (row->messageId != 0) ShowBootFlowMessage(*row);
  if (row->goToPage && row->formSetClass != 0) SelectBootFlowPage(*row);
  if (row->skipSetup) {
    CurrentPost().setupRequested = false;
    return EFI_NOT_STARTED;
  }
  return row->useCallbackStatus ? status : EFI_UNSUPPORTED;
}

EFI_STATUS ProcessBootFlowFallback() {
  const BootFlowEntry* row = CurrentEntry();
  if (!row) return EFI_SUCCESS;
  if (row->formSetClass != 0) {
    SelectBootFlowPage(*row);
    return EFI_NOT_STARTED;
  }
  if (row->tryDefaultBoot) {
    BootFilePathOnFileSystems(REMOVABLE_MEDIA_FILE);
    SignalProtocolGuid(BootFallbackSignalGuid);
    BootFirmwareVolumeFile(BUILT_IN_BOOT_FILE);
  }
  return row->notStarted ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

EFI_STATUS ApplyOsIndications() {
  EFI_STATUS status =
      WriteNvram(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE, VARIABLE_BS_RT, BytesOf(BOOT_TO_FIRMWARE_UI));
  if (IsError(status)) return status;

  uint64_t indications = 0;
  uint32_t attributes = VARIABLE_NV_BS_RT;
  status = ReadNvram(u"OsIndications", EFI_GLOBAL_VARIABLE, MutableBytesOf(indications), nullptr, &attributes);
  if (status == EFI_NOT_FOUND)
    return WriteNvram(u"OsIndications", EFI_GLOBAL_VARIABLE, VARIABLE_NV_BS_RT, BytesOf(uint64_t{0}));
  if (IsError(status) || !(indications & BOOT_TO_FIRMWARE_UI)) return status;
  WriteBootFlow(BOOT_FLOW_OS_SETUP);
  return WriteNvram(u"OsIndications", EFI_GLOBAL_VARIABLE, attributes, BytesOf(indications & ~BOOT_TO_FIRMWARE_UI));
}
