// The protocols and signals through which the platform and the power-on flow steer each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// Values of the volatile BootFlow variable: requests for a special start.
inline constexpr EFI_GUID BootFlowGuid = Guid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64");
enum BootFlowCondition : uint32_t {
  BOOT_FLOW_NORMAL = 0,
  BOOT_FLOW_OS_SETUP = 4,
  BOOT_FLOW_SKIP_SETUP = 5,
  BOOT_FLOW_BOOT_MENU = 6,
  BOOT_FLOW_FIRST_OPTION_ONLY = 7,
  BOOT_FLOW_HOTKEY_BOOT = 0xA,
  BOOT_FLOW_SHOW_PICTURE = 0xB,
  BOOT_FLOW_KEY_CALLBACK = 0x1005,
  BOOT_FLOW_START_MODE = 0xA001,
  BOOT_FLOW_SECOND_START_MODE = 0xA002,
};

inline constexpr EFI_GUID PostBeforeWaitSignalGuid = Guid("FEF8E123-4A35-404C-9495-DCCE763711EF");
inline constexpr EFI_GUID PostWaitStartSignalGuid = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");
inline constexpr EFI_GUID PostWaitEndSignalGuid = Guid("CAD40D6E-C871-4398-910D-2D74EE94711A");
inline constexpr EFI_GUID BootReturnSignalGuid = Guid("C48D651C-9D0E-4CE7-AD39-EDD1AB836B30");
inline constexpr EFI_GUID BootFallbackSignalGuid = Guid("064495C5-4494-4F8C-8773-1D2464C0E7EC");
inline constexpr EFI_GUID BootImageStartSignalGuid = Guid("3677770F-EFB2-43B2-B8AE-B302E9604882");
inline constexpr EFI_GUID BootImageDoneSignalGuid = Guid("8C12A959-70BC-4362-B437-B80514A1916E");
inline constexpr EFI_GUID SetupToBootSignalGuid = Guid("71202EEE-5F53-40D9-AB3D-9E0C26D96657");
inline constexpr EFI_GUID SetupSaveSignalGuid = Guid("F7AE935C-E0CF-42C6-A634-E92D73AEB107");
inline constexpr EFI_GUID DriverOrderChangeSignalGuid = Guid("D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1");

// Installed by us: lets a driver learn of the post keys before the flow starts.
struct PostKeyStatusProtocol {
  static constexpr EFI_GUID GUID = Guid("42544F90-B0C2-42F2-884D-2769AE6599C5");

  // EFI_NOT_READY while nothing is requested.
  EFI_STATUS(EFIAPI* GetPostKeyRequest)(uint8_t* setupRequested, uint32_t* pendingBootFlow);
  EFI_STATUS(EFIAPI* StopPostKeyTimer)();
  void(EFIAPI* Reserved)();
};

inline constexpr EFI_GUID PostStateDataProtocolGuid = Guid("0302CB4F-AF05-4A16-99A9-31ADCF870890");

// What the platform's self-test found, and how it tells the user.
struct PostFlowDataProtocol {
  static constexpr EFI_GUID GUID = Guid("3EBBF3E6-455B-4526-8645-AE5DF327FBCD");
  static constexpr EFI_STATUS ENTER_SETUP = 0x88000001;

  uint8_t reserved1;
  uint8_t firstNotice;  // either at 1 makes the flow call AskUser
  uint8_t secondNotice;
  uint8_t reserved2[5];
  // ENTER_SETUP, or an answer of 1, asks for setup.
  EFI_STATUS(EFIAPI* AskUser)(uint8_t* answer);
  void* reserved3[2];
  void(EFIAPI* RunCheck)();
};
static_assert(offsetof(PostFlowDataProtocol, AskUser) == 8 && offsetof(PostFlowDataProtocol, RunCheck) == 32);

struct PostFlowActionProtocol {
  static constexpr EFI_GUID GUID = Guid("E9B69347-0A01-43BE-99C1-85C0E146D4E0");

  EFI_STATUS(EFIAPI* Act)(PostFlowDataProtocol* data);
};

struct BootFlowPictureProtocol {
  static constexpr EFI_GUID GUID = Guid("8FE545E5-DCA9-4D52-BFCD-8F13E717015F");

  EFI_STATUS(EFIAPI* ReleasePicture)(BootFlowPictureProtocol* self);
  EFI_STATUS(EFIAPI* GetPicture)(BootFlowPictureProtocol* self, uint64_t* x, uint64_t* y, const uint8_t** picture);
};

// Takes over the launch under BOOT_FLOW_FIRST_OPTION_ONLY.
struct BootFlowHandlerProtocol {
  static constexpr EFI_GUID GUID = Guid("30CB7768-ECDE-445A-BAAC-665445095522");

  EFI_STATUS(EFIAPI* Boot)();
};
