// The progress box of a download. A timer moves its bar, since the download does not return before it is over.
#pragma once

#include "platform/uefi/post_services.h"
#include "update/update_link.h"

// On screen while it lives.
class DownloadProgressBox {
 public:
  explicit DownloadProgressBox(const UpdateLink& link);
  DownloadProgressBox(const DownloadProgressBox&) = delete;
  DownloadProgressBox& operator=(const DownloadProgressBox&) = delete;
  ~DownloadProgressBox();

 private:
  static void EFIAPI OnDownloadProgressTimer(EFI_EVENT event, void* context);
  void Show(uint8_t action);

  const UpdateLink& link_;
  const PostServicesProtocol* const services_;
  const std::u16string title_;
  const std::u16string message_;
  uint64_t percent_ = 0;
  void* box_ = nullptr;
  PostKey key_ = {};
  EFI_EVENT timer_ = nullptr;
};
