#include "pages/screenshot/screenshot.h"

#include "engine/hii/hii_strings.h"
#include "engine/interfaces/links.h"
#include "engine/interfaces/setup_view.h"
#include "engine/support/print.h"
#include "gui/core/application.h"
#include "gui/core/paint_manager.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/dialogs/select_popup.h"
#include "pages/files/file_access.h"
#include "pages/screenshot/bmp_file.h"
#include "platform/firmware.h"
#include "platform/scope_exit.h"
#include "strings/post_dialogs.h"
#include "strings/screenshot.h"

namespace {

constexpr int CENTURY = 2000;

bool capturing = false;

const FileSystemVolume* ChooseUsbDrive(const FileSystemList& list) {
  std::vector<std::u16string> labels;
  for (const FileSystemVolume& volume : list.usbVolumes) labels.push_back(volume.label);
  Dialog dialog(GetHiiString(STR_SELECT_USB_DRIVE), u"");
  MenuNode& drives = dialog.AddList(std::move(labels));
  dialog.AddButton(STR_CANCEL, Dialog::End);
  const std::optional<uint16_t> row = ChooseFromList(dialog, drives);
  return row ? &list.usbVolumes[*row] : nullptr;
}

std::u16string CapturePath(const FileSystemVolume& volume) {
  EFI_TIME now = {};
  RuntimeServices()->GetTime(&now, nullptr);
  const int year = now.Year >= CENTURY ? now.Year - CENTURY : now.Year % 100;
  return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", volume.name, year, now.Month, now.Day, now.Hour, now.Minute,
                now.Second);
}

// Returns the id of the text that tells why it failed.
std::optional<uint16_t> WriteBmpFile(const FileSystemList& list, std::u16string_view path, ByteSpan bytes) {
  if (bytes.empty()) return STR_CAPTURE_NO_ROOM;
  OpenFile file = OpenFileByPath(list, path, FILE_MODE_CREATE);
  if (!file) return STR_CAPTURE_NOT_WRITABLE;
  if (!IsError(WriteWholeFile(*file, bytes))) return std::nullopt;
  DeleteOpenFile(std::move(file));
  return STR_CAPTURE_NO_ROOM;
}

}  // namespace

void OnPrintScreenKey() {
  // A long operation that repaints between its steps cannot wait for a dialog. The text view has no picture to take.
  if (capturing || GetApplication().IsProgressShowing() || Links.setupView) return;
  const ScopedValue busy(capturing, true);
  const FileSystemList list = EnumerateFileSystems();
  if (list.usbVolumes.empty()) {
    MessageBoxIds(STR_CAPTURE_FAILED, STR_CAPTURE_NO_DRIVE);
    return;
  }

  const PoolBuffer picture = EncodeBmpFile(GetPaintManager().GetScreenBitmap());
  const FileSystemVolume* drive = ChooseUsbDrive(list);
  if (!drive) return;
  const std::u16string path = CapturePath(*drive);
  if (const std::optional<uint16_t> failure = WriteBmpFile(list, path, picture)) {
    MessageBoxIds(STR_CAPTURE_FAILED, *failure);
  } else {
    MessageBoxIdText(STR_CAPTURE_SAVED, Format(u"%s %s", GetHiiString(STR_IMAGE_SAVED_IN), path));
  }
}
