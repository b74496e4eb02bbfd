#include "engine/security/external_ui.h"

#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/post_layer.h"
#include "engine/support/post_status.h"
#include "platform/firmware.h"

namespace {

// The external UI expects a word of the engine's here, which the engine itself has no use for.
uint64_t spareWord = 0;

}  // namespace

ExternalPostUiProtocol* ConnectExternalUi() {
  auto* ui = LocateProtocol<ExternalPostUiProtocol>();
  if (!ui) return nullptr;

  const PostStateAddresses post = Links.post->GetPostStateAddresses();
  const struct {
    ExternalUiItem item;
    void* address;
    uint64_t value = 0;
  } items[] = {
      {EXTERNAL_UI_HII_HANDLE, &SetupHiiHandle},
      {EXTERNAL_UI_LANGUAGES, &Languages().shared, Languages().table.size()},
      {EXTERNAL_UI_GRAPHICS_OUTPUT, post.graphicsOutput},
      {EXTERNAL_UI_POST_STATUS, &Post.status},
      {EXTERNAL_UI_QUIET_BOOT, post.quietBootFlag},
      {EXTERNAL_UI_SPARE_WORD, &spareWord},
      {EXTERNAL_UI_BOOT_MARKER, &Links.post->BootDisabledMarker()},
      {EXTERNAL_UI_DRIVER_MARKER, &Links.post->DriverDisabledMarker()},
      {EXTERNAL_UI_BGRT_TABLE, post.bgrtValues[0]},
      {EXTERNAL_UI_BGRT_KEY, post.bgrtValues[1]},
  };
  EFI_STATUS lastStatus = EFI_SUCCESS;
  for (const auto& [item, address, value] : items) lastStatus = ui->ShareItem(item, true, address, value);
  ui->Initialize(ImageHandle(), SystemTable());
  return IsError(lastStatus) ? nullptr : ui;
}
