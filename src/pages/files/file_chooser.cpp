#include "pages/files/file_chooser.h"

void FileChooser::Connect(MenuNode& driveList, MenuNode& fileList) {
  MenuItem& drives = *driveList.item;
  drives.data = [this] {
    OptionsData rows;
    for (const FileSystemVolume& drive : drives_)
      rows.options.push_back(text_ == DriveText::LABEL ? drive.label : drive.name);
    return rows;
  };
  drives.value = [this] { return TypedValue::Number(drive_); };
  drives.onClick = [this](const WidgetEvent& event) { ChooseDrive(event.Number().value_or(0)); };

  MenuItem& files = *fileList.SetValue(TypedValue::Number(0)).item;
  files.data = [this] { return OptionsData{folder_.RowTexts()}; };
  files.onClick = [this](const WidgetEvent& event) { ChooseEntry(event.Number().value_or(0)); };
}

void FileChooser::ChooseDrive(size_t row) {
  if (row >= drives_.size()) return;
  drive_ = row;
  folder_.Open(drives_[row].name);
  handlers_.showFolder();
}

void FileChooser::ChooseEntry(size_t row) {
  if (row >= folder_.Entries().size()) return;
  const DirectoryEntry& entry = folder_.Entries()[row];
  if (!entry.isDirectory) return handlers_.onFile(folder_.Path() + entry.name);
  folder_.Enter(entry);
  handlers_.showFolder();
}
