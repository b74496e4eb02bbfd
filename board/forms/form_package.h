// Publishing a compiled form description (docs/forms.md) in the HII database.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/hii_config.h"

namespace board {

struct DefaultVariable {
  const char16_t* name;
  EFI_GUID guid;
  uint32_t attributes;
  ByteSpan value;
};

// A form set and the driver handle behind it. It must stay in place once it is published.
class FormPackage : private EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  struct Call {
    EFI_BROWSER_ACTION action;
    EFI_QUESTION_ID question;
    EFI_IFR_TYPE_VALUE* value;
    EFI_BROWSER_ACTION_REQUEST* request;
  };
  using Handler = EFI_STATUS (*)(const Call& call);

  // For a driver that serves a varstore of its own, and is known by its device path.
  struct Varstore {
    EFI_GUID pathGuid;
    decltype(ExtractConfig) extract;
    decltype(RouteConfig) route;
  };

  EFI_STATUS Publish(ByteSpan packageList, Handler handler, const Varstore* varstore = nullptr);
  EFI_HII_HANDLE HiiHandle() const { return hiiHandle_; }

 private:
  static EFI_STATUS EFIAPI OnCallback(EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                                      EFI_QUESTION_ID question, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                                      EFI_BROWSER_ACTION_REQUEST* request);

  // Config routing tells drivers apart by their device paths.
  struct [[gnu::packed]] {
    VENDOR_DEVICE_PATH vendor;
    EFI_DEVICE_PATH_PROTOCOL end;
  } path_ = {};
  Handler handler_ = nullptr;
  EFI_HII_HANDLE hiiHandle_ = nullptr;
};

}  // namespace board
