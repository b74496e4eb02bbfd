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
  if (handlers_.showFolderInPlace) {
    drives.onHighlight = [this](uint32_t row) {
      if (OpenDrive(row)) handlers_.showFolderInPlace();
    };
  }

  MenuItem& files = *fileList.item;
  files.value = [this] { return TypedValue::Number(entry_); };
  files.data = [this] { return OptionsData{folder_.RowTexts()}; };
  files.onClick = [this](const WidgetEvent& event) { ChooseEntry(event.Number().value_or(0)); };
}

bool FileChooser::OpenDrive(size_t row) {
  if (row >= drives_.size()) return false;
  drive_ = row;
  entry_ = 0;
  folder_.Open(drives_[row].name);
  return true;
}

void FileChooser::ChooseDrive(size_t row) {
  if (OpenDrive(row)) handlers_.showFolder();
}

void FileChooser::ChooseEntry(size_t row) {
  if (row >= folder_.Entries().size()) return;
  entry_ = row;
  const DirectoryEntry& entry = folder_.Entries()[row];
  if (!entry.isDirectory) return handlers_.onFile(folder_.Path() + entry.name);
  entry_ = 0;
  folder_.Enter(entry);
  handlers_.showFolder();
}
