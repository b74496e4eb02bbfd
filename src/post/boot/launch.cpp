#include "post/boot/launch.h"

#include "engine/health/boot_repair.h"
#include "engine/interfaces/hooks.h"
#include "engine/support/events.h"
#include "engine/support/nvram.h"
#include "engine/support/post_status.h"
#include "engine/support/print.h"
#include "engine/support/status_code.h"
#include "platform/firmware.h"
#include "platform/scope_exit.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/loaded_image.h"
#include "post/boot/boot_failure.h"
#include "post/boot/boot_paths.h"
#include "post/boot/legacy_boot.h"
#include "post/boot/shell_watch.h"
#include "post/logo/bgrt.h"
#include "post/logo/post_image.h"
#include "post/logo/video_mode.h"
#include "post/post_session.h"
#include "post/text/text_screen.h"

namespace {

using Node = EFI_DEVICE_PATH_PROTOCOL;

constexpr uint32_t PROGRESS_LAUNCH = 0x03051001;
constexpr uint32_t ERROR_NOT_LOADED = 0x03051002;
constexpr uint32_t ERROR_PROGRAM_FAILED = 0x03051003;

void ReportError(ReportErrors report, uint32_t code) {
  if (report == ReportErrors::Yes) LibReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, code);
}

// The operating system takes the logo over in the mode in which it was drawn.
void RestoreLogoResolution() {
  const std::optional<PixelSize> current = GetGraphicsResolution();
  const PixelSize saved = {CurrentPost().logo.savedVideo.width, CurrentPost().logo.savedVideo.height};
  if (current && saved.width != 0 && saved.height != 0 && *current != saved) {
    SetClosestGraphicsMode(saved.width, saved.height);
  }
}

void AnnounceEfiBoot() {
  BeforeEfiBootHook();
  RestoreLogoResolution();
  SignalProtocolGuid(BootImageStartSignalGuid);
  WatchForShellStart();
}

void AnnounceLegacyBoot() {
  BeforeLegacyBootHook();
  RemoveBgrtTable();
}

EFI_STATUS HandOverToPlatform(const Node* path) {
  IsBbsPath(path) ? AnnounceLegacyBoot() : AnnounceEfiBoot();
  auto* handler = LocateProtocol<BootFlowHandlerProtocol>();
  const EFI_STATUS status = handler ? handler->Boot() : EFI_UNSUPPORTED;
  StopWatchingForShell();
  SignalProtocolGuid(BootImageDoneSignalGuid);
  return status;
}

EFI_STATUS LoadOrExplain(const Node* path, EFI_HANDLE& image) {
  const EFI_STATUS status = LoadBootImage(path, image);
  ShowBootFailure(status);
  return status;
}

// A drive notices a changed medium only when it is read.
void TouchMedium(EFI_HANDLE handle) {
  auto* device = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  PoolBuffer block = device ? PoolBuffer::Zeroed(device->Media->BlockSize) : PoolBuffer();
  if (block) device->ReadBlocks(device, device->Media->MediaId, 0, block.size(), block.data());
}

EFI_STATUS LoadWithFallbacks(const Node* path, EFI_HANDLE& image) {
  const std::optional<DevicePath> expanded = ExpandHardDrivePath(path);
  if (expanded) path = *expanded;
  if (!IsError(LoadOrExplain(path, image))) return EFI_SUCCESS;
  if (!IsError(RepairDriverHealth(path)) && !IsError(LoadOrExplain(path, image))) return EFI_SUCCESS;

  EFI_HANDLE fileSystem = FindRemovableMedia(path);
  if (!fileSystem) return EFI_NOT_FOUND;
  const DevicePath file = FileDevicePath(fileSystem, REMOVABLE_MEDIA_FILE);
  TouchMedium(fileSystem);
  return LoadOrExplain(file, image);
}

// Whatever the program left on the console, the next flush draws the whole post screen again.
void RecoverConsole() {
  ForgetConsoleContents();
  ShowConsoleCursor(false);
  SetConsoleAttribute(HIGHLIGHT_ATTRIBUTE);
  if (auto* console = SystemTable()->ConOut) console->ClearScreen(console);
  MarkAllRowsDirty();
}

EFI_STATUS RunImage(EFI_HANDLE image, ByteSpan loadOptions) {
  ShowConsoleCursor(false);
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = loadOptions.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(loadOptions.size());
  }
  AnnounceEfiBoot();
  const EFI_STATUS status = BootServices()->StartImage(image, nullptr, nullptr);
  StopWatchingForShell();
  AfterEfiBootHook();
  SignalProtocolGuid(BootImageDoneSignalGuid);
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
  return status;
}

EFI_STATUS LaunchEfiImage(const Node* path, ByteSpan loadOptions, ReportErrors report) {
  const EFI_TPL callerTpl = SwitchTpl(TPL_APPLICATION);
  const ScopeExit backToCallerTpl([&] { SwitchTpl(callerTpl); });
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadWithFallbacks(path, image);
  if (IsError(status)) {
    ReportError(report, ERROR_NOT_LOADED);
    return status;
  }
  status = RunImage(image, loadOptions);
  if (IsError(status)) {
    ReportError(report, ERROR_PROGRAM_FAILED);
    RecoverConsole();
  }
  return status;
}

bool IsConsoleInGraphicsMode() {
  ScreenMode mode = ScreenMode::TEXT;
  return CurrentPost().consoleControl &&
         !IsError(CurrentPost().consoleControl->GetMode(CurrentPost().consoleControl, &mode, nullptr, nullptr)) &&
         mode == ScreenMode::GRAPHICS;
}

EFI_STATUS LaunchLegacy(const Node* path) {
  if (IsConsoleInGraphicsMode()) {
    SwitchConsoleToText();
    InvalidateBgrtStatus();
  }
  AnnounceLegacyBoot();
  const EFI_STATUS status = LegacyBoot(path);
  ShowBootSecurityViolation(status);
  AfterLegacyBootHook();
  return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(const Node* path, ByteSpan loadOptions, ReportErrors report) {
  const PostPhase previous = std::exchange(Post.status, POST_STATUS_BOOTING);
  EFI_STATUS status = SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT);
  if (IsError(status)) return status;
  LibReportStatusCode(EFI_PROGRESS_CODE, PROGRESS_LAUNCH);
  if (CurrentPost().pendingBootFlow == BOOT_FLOW_FIRST_OPTION_ONLY) return HandOverToPlatform(path);

  SetTextLayout(MAX_TEXT_COLUMNS, MAX_TEXT_ROWS);
  const bool legacy = IsBbsPath(path);
  status = legacy ? LaunchLegacy(path) : LaunchEfiImage(path, loadOptions, report);
  Post.status = previous;
  if (legacy) SignalProtocolGuid(BootImageDoneSignalGuid);
  return status;
}

EFI_STATUS LaunchWithBootCurrent(const BootOption& option) {
  // The program may write to its load options, or open setup and delete the option.
  const std::u16string name = option.variableName;
  const PoolBuffer path = PoolBuffer::CopyOf(option.devicePath);
  const PoolBuffer loadOptions = option.optionalData ? PoolBuffer::CopyOf(option.optionalData) : PoolBuffer();
  if (!path || loadOptions.size() != option.optionalData.size()) return EFI_OUT_OF_RESOURCES;

  DebugPrint("Booting %s: %s\n", name, option.description);
  WriteNvram(u"BootCurrent", EFI_GLOBAL_VARIABLE, VARIABLE_BS_RT, BytesOf(option.number));
  const EFI_STATUS status =
      LaunchBootOption(reinterpret_cast<const Node*>(path.data()), loadOptions, ReportErrors::Yes);
  DeleteNvram(u"BootCurrent", EFI_GLOBAL_VARIABLE);
  DebugPrint("%s returned %r\n", name, status);
  return status;
}

EFI_STATUS BootOptionWithBootCurrent(uint16_t number, std::span<const uint16_t> order) {
  const BootOption* option = FindBootOption(number);
  if (!option) return EFI_NOT_FOUND;
  if (CurrentPost().pendingBootFlow != BOOT_FLOW_FIRST_OPTION_ONLY) SetLegacyBootPriorities(*option, order);
  return LaunchWithBootCurrent(*option);
}

EFI_STATUS BootFilePathOnFileSystems(std::u16string_view name) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  size_t index = 0;
  while (IsError(status)) {
    const std::optional<DevicePath> path = NextFileSystemFilePath(index, name);
    if (!path) break;
    status = LaunchBootOption(*path, {}, ReportErrors::No);
  }
  return status;
}

EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID& file) {
  const MEDIA_FW_VOL_FILEPATH_DEVICE_PATH node = {{MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, sizeof(node)}, file};
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (size_t index = 0; IsError(status); ++index) {
    // A program that ran in between may have changed the handles.
    const std::vector<EFI_HANDLE> volumes = LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::GUID);
    if (index >= volumes.size()) break;
    const Node* volume = HandleProtocol<Node>(volumes[index]);
    if (volume) status = LaunchBootOption(DPAddNode(volume, &node.Header), {}, ReportErrors::No);
  }
  return status;
}
