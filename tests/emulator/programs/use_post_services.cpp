// A platform driver that uses the PostServicesProtocol before the flow starts.
#include "engine/support/print.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/post_flow.h"
#include "platform/uefi/post_services.h"

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // The timer is stopped first, as the wait for a key below has no time limit.
  LocateProtocol<PostKeyStatusProtocol>()->StopPostKeyTimer();
  auto& post = *LocateProtocol<PostServicesProtocol>();
  const EFI_STATUS drawn = post.DrawGraphicsText(u"Testing memory", 0, 0, 0, {0, 0, 0xFF, 0}, {0xFF, 0, 0, 0});
  post.ShowPostMessage(u"Memory is fine");
  DebugPrint("post services: status %d, %r\n", post.GetPostStatus(), drawn);
  EFI_INPUT_KEY key;
  // ReadKeyStroke returns an error while no key is waiting, so the empty loop keeps the graphics
  // screen up until one is pressed.
  while (IsError(SystemTable()->ConIn->ReadKeyStroke(SystemTable()->ConIn, &key))) {
  }

  // The attribute is set after the switch and before the message, so that it applies to the text
  // printed next.
  post.SwitchToTextPostScreen();
  post.SetPostMessageAttribute(TextAttribute(EFI_YELLOW, EFI_BLACK));
  post.ShowPostMessage(u"The fan has stopped");
  uint8_t answer = 0;
  post.ShowMessageBox(u"Fan", u"Go on without it?", MESSAGE_BOX_YES_NO, &answer);
  DebugPrint("post services: status %d, answer %d\n", post.GetPostStatus(), answer);
  return EFI_SUCCESS;
}
