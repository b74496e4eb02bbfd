// Has its own form shown, as an adapter's driver would. The form's one action uses a message box, a popup menu and a
// progress box, logs what came of each, and then asks to leave.
#include "board/forms/form_package.h"
#include "engine/support/print.h"
#include "forms/guest.h"
#include "forms/guest_data.h"
#include "platform/firmware.h"
#include "platform/module_entry.h"
#include "platform/uefi/post_services.h"
#include "strings/exit_actions.h"
#include "strings/post_dialogs.h"

namespace {

// The progress loop pauses this long after each of its 11 steps, about 3.3 seconds in all.
constexpr UINTN STEP_MICROSECONDS = 300'000;

board::FormPackage forms;

void ShowBoxes(PostServicesProtocol& post) {
  uint8_t answer = 0;
  EFI_STATUS status = post.ShowMessageBox(u"Self-test", u"Skip the slow part?", MESSAGE_BOX_YES_NO, &answer);
  DebugPrint("guest: message box %r %d\n", status, answer);

  // The count passed to the menu is three, because it includes the hidden entry.
  PopupMenuItem items[] = {{.stringId = STR_CANCEL, .type = POPUP_ITEM_HIDDEN}, {STR_YES}, {STR_NO}};
  uint16_t selected = 0;
  status = post.ShowPopupMenu(nullptr, STR_SAVE_VALUES, STR_SAVE_VALUES_QUESTION, items, std::size(items), &selected);
  DebugPrint("guest: menu %r %d\n", status, selected);

  void* box = nullptr;
  // Zero percent opens the box and 10 to 100 update it, ten times. The same box pointer goes
  // through all these calls and into the closing one, so it must outlive the loop.
  for (uint64_t percent = 0; percent <= 100; percent += 10) {
    status = post.ShowProgressBox(percent == 0 ? PROGRESS_BOX_OPEN : PROGRESS_BOX_UPDATE, u"Self-test",
                                  u"Testing the adapter's memory", nullptr, percent, &box, nullptr);
    DebugPrint("guest: progress %r %d\n", status, percent);
    BootServices()->Stall(STEP_MICROSECONDS);
  }
  post.ShowProgressBox(PROGRESS_BOX_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr);
  DebugPrint("guest: self-test done\n");
}

// A change about to happen is let through, and the boxes wait for the CHANGED action that follows
// it. Other actions are answered as unsupported. The exit request is set after the last box has
// closed.
EFI_STATUS OnQuestion(const board::FormPackage::Call& call) {
  if (call.action == EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
  if (call.action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  ShowBoxes(*LocateProtocol<PostServicesProtocol>());
  *call.request = EFI_BROWSER_ACTION_REQUEST_EXIT;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // Publishing comes first because the handle given to SendForm belongs to the published package
  // list.
  forms.Publish(board::guest_forms::PACKAGE_LIST, OnQuestion);
  auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  EFI_HII_HANDLE handle = forms.HiiHandle();
  // SendForm returns after the form has been left, so this line is logged after those of
  // ShowBoxes, which runs from the callback in the meantime.
  DebugPrint("guest: SendForm %r\n", browser->SendForm(browser, &handle, 1, nullptr, 0, nullptr, nullptr));
  for (;;) BootServices()->Stall(1'000'000);
}
