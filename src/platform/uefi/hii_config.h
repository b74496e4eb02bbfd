// Configuration strings: their routing, the drivers that answer them, and the form browser.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/hii_database.h"

// Carries setup values between forms, the browser and the drivers that own them. SendForm shows a
// form; the browser gets its values through the routing protocol's ExtractConfig and saves them
// through RouteConfig, and routing passes each string to the config access protocol of the driver
// concerned. Callback tells that driver of events on single questions. The union is only declared
// here, which is enough for the pointer that Callback takes.
union EFI_IFR_TYPE_VALUE;

using EFI_BROWSER_ACTION = UINTN;
// Sent before a new value is accepted, so an error from Callback can still refuse it; CHANGED
// comes after.
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
// From here on the action asks Callback to supply a default for the question through `value`.
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = UINTN;
// Callback writes one of these through `request` to tell the browser what to do next.
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("587E72D7-CC50-4F79-8209-CA291FC1A10F");

  // On failure `progress` points into `request` at the part that could not be handled. The caller
  // frees `results`.
  EFI_STATUS(EFIAPI* ExtractConfig)
  (EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS(EFIAPI* ExportConfig)(EFI_HII_CONFIG_ROUTING_PROTOCOL* self, char16_t** results);
  EFI_STATUS(EFIAPI* RouteConfig)
  (EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* configuration, const char16_t** progress);
  // Turns the parts of a raw block that `request` names by offset and width into a configuration
  // string, so a driver can keep its settings as a plain structure.
  EFI_STATUS(EFIAPI* BlockToConfig)
  (EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* request, const uint8_t* block, UINTN blockSize,
   char16_t** configuration, const char16_t** progress);
  // The reverse of BlockToConfig. Bytes that the string does not name keep their contents, so the
  // block should hold the current settings beforehand.
  EFI_STATUS(EFIAPI* ConfigToBlock)
  (EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* configuration, uint8_t* block, UINTN* blockSize,
   const char16_t** progress);
  EFI_STATUS(EFIAPI* GetAltConfig)
  (EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* configuration, const EFI_GUID* guid, const char16_t* name,
   const EFI_DEVICE_PATH_PROTOCOL* path, const uint16_t* defaultId, char16_t** results);
};

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("330D4706-F2A0-4E4F-A369-B66FA8D54385");

  EFI_STATUS(EFIAPI* ExtractConfig)
  (EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS(EFIAPI* RouteConfig)
  (EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* configuration, const char16_t** progress);
  EFI_STATUS(EFIAPI* Callback)
  (EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t type,
   EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request);
};

// Edges in text columns and rows, not pixels. A null descriptor lets the form use the whole
// screen.
struct EFI_SCREEN_DESCRIPTOR {
  UINTN LeftColumn;
  UINTN RightColumn;
  UINTN TopRow;
  UINTN BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID GUID = Guid("B9D4C360-BCFB-4F9B-9298-53C136982258");

  EFI_STATUS(EFIAPI* SendForm)
  (EFI_FORM_BROWSER2_PROTOCOL* self, EFI_HII_HANDLE* handles, UINTN handleCount, const EFI_GUID* formSet,
   EFI_FORM_ID form, const EFI_SCREEN_DESCRIPTOR* screen, EFI_BROWSER_ACTION_REQUEST* request);
  // With `retrieve` true, the browser's unsaved values are copied to `results`; with false,
  // `results` is written into the browser. `size` is in bytes, not characters.
  EFI_STATUS(EFIAPI* BrowserCallback)
  (EFI_FORM_BROWSER2_PROTOCOL* self, UINTN* size, char16_t* results, BOOLEAN retrieve, const EFI_GUID* guid,
   const char16_t* name);
};
