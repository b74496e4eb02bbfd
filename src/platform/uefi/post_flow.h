// The protocols and signals through which the platform and the power-on flow steer each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// Values of the volatile BootFlow variable: requests for a special start.
inline constexpr EFI_GUID BootFlowGuid = {0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};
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

inline constexpr EFI_GUID PostBeforeWaitSignalGuid = {
    0xFEF8E123, 0x4A35, 0x404C, {0x94, 0x95, 0xDC, 0xCE, 0x76, 0x37, 0x11, 0xEF}};
inline constexpr EFI_GUID PostWaitStartSignalGuid = {
    0x1CBFC9B6, 0x7F1E, 0x4E9E, {0x80, 0x1F, 0xFB, 0xCE, 0x4D, 0x92, 0xA7, 0x6D}};
inline constexpr EFI_GUID PostWaitEndSignalGuid = {
    0xCAD40D6E, 0xC871, 0x4398, {0x91, 0x0D, 0x2D, 0x74, 0xEE, 0x94, 0x71, 0x1A}};
inline constexpr EFI_GUID BootReturnSignalGuid = {
    0xC48D651C, 0x9D0E, 0x4CE7, {0xAD, 0x39, 0xED, 0xD1, 0xAB, 0x83, 0x6B, 0x30}};
inline constexpr EFI_GUID BootFallbackSignalGuid = {
    0x064495C5, 0x4494, 0x4F8C, {0x87, 0x73, 0x1D, 0x24, 0x64, 0xC0, 0xE7, 0xEC}};
inline constexpr EFI_GUID BootImageStartSignalGuid = {
    0x3677770F, 0xEFB2, 0x43B2, {0xB8, 0xAE, 0xB3, 0x02, 0xE9, 0x60, 0x48, 0x82}};
inline constexpr EFI_GUID BootImageDoneSignalGuid = {
    0x8C12A959, 0x70BC, 0x4362, {0xB4, 0x37, 0xB8, 0x05, 0x14, 0xA1, 0x91, 0x6E}};
inline constexpr EFI_GUID SetupToBootSignalGuid = {
    0x71202EEE, 0x5F53, 0x40D9, {0xAB, 0x3D, 0x9E, 0x0C, 0x26, 0xD9, 0x66, 0x57}};
inline constexpr EFI_GUID SetupSaveSignalGuid = {
    0xF7AE935C, 0xE0CF, 0x42C6, {0xA6, 0x34, 0xE9, 0x2D, 0x73, 0xAE, 0xB1, 0x07}};
inline constexpr EFI_GUID DriverOrderChangeSignalGuid = {
    0xD84BEFF0, 0x159A, 0x4B60, {0x9A, 0xB9, 0xAC, 0x5C, 0x47, 0x4B, 0xD3, 0xB1}};

// Installed by us: lets a driver learn of the post keys before the flow starts.
struct PostKeyStatusProtocol {
  static constexpr EFI_GUID GUID = {0x42544F90, 0xB0C2, 0x42F2, {0x88, 0x4D, 0x27, 0x69, 0xAE, 0x65, 0x99, 0xC5}};

  // EFI_NOT_READY while nothing is requested.
  EFI_STATUS(EFIAPI* GetPostKeyRequest)(uint8_t* setupRequested, uint32_t* pendingBootFlow);
  EFI_STATUS(EFIAPI* StopPostKeyTimer)();
  void(EFIAPI* Reserved)();
};

inline constexpr EFI_GUID PostStateDataProtocolGuid = {
    0x0302CB4F, 0xAF05, 0x4A16, {0x99, 0xA9, 0x31, 0xAD, 0xCF, 0x87, 0x08, 0x90}};

// What the platform's self-test found, and how it tells the user.
struct PostFlowDataProtocol {
  static constexpr EFI_GUID GUID = {0x3EBBF3E6, 0x455B, 0x4526, {0x86, 0x45, 0xAE, 0x5D, 0xF3, 0x27, 0xFB, 0xCD}};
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
  static constexpr EFI_GUID GUID = {0xE9B69347, 0x0A01, 0x43BE, {0x99, 0xC1, 0x85, 0xC0, 0xE1, 0x46, 0xD4, 0xE0}};

  EFI_STATUS(EFIAPI* Act)(PostFlowDataProtocol* data);
};

struct BootFlowPictureProtocol {
  static constexpr EFI_GUID GUID = {0x8FE545E5, 0xDCA9, 0x4D52, {0xBF, 0xCD, 0x8F, 0x13, 0xE7, 0x17, 0x01, 0x5F}};

  EFI_STATUS(EFIAPI* ReleasePicture)(BootFlowPictureProtocol* self);
  EFI_STATUS(EFIAPI* GetPicture)(BootFlowPictureProtocol* self, uint64_t* x, uint64_t* y, const uint8_t** picture);
};

// Takes over the launch under BOOT_FLOW_FIRST_OPTION_ONLY.
struct BootFlowHandlerProtocol {
  static constexpr EFI_GUID GUID = {0x30CB7768, 0xECDE, 0x445A, {0xBA, 0xAC, 0x66, 0x54, 0x45, 0x09, 0x55, 0x22}};

  EFI_STATUS(EFIAPI* Boot)();
};
