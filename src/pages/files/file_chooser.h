// The two lists of a page that picks a file from a drive: the drives, and the entries of the folder that is open. A
// click on a drive opens its root and one on a folder goes into it, after which the page shows the folder again; a
// click on a file hands its full path on.
#pragma once

#include <functional>

#include "pages/files/folder_view.h"
#include "pages/menu/menu_node.h"

class FileChooser {
 public:
  // What a drive's row shows: the path to its root, or the label for the user.
  enum class DriveText { PATH, LABEL };

  struct Handlers {
    std::function<void()> showFolder;
    std::function<void(const std::u16string& path)> onFile;
    // With this, a drive list that reports its highlight opens each drive that the keys pass over, so that the folder
    // shown is always that of the highlighted drive. The focus stays where it is.
    std::function<void()> showFolderInPlace = nullptr;
  };

  FileChooser(const std::vector<FileSystemVolume>& drives, DriveText text, FolderView& folder, Handlers handlers)
      : drives_(drives), text_(text), folder_(folder), handlers_(std::move(handlers)) {}

  // Fills the lists from the drives and the folder, and takes their clicks.
  void Connect(MenuNode& drives, MenuNode& files);
  void ChooseDrive(size_t row);
  void ChooseEntry(size_t row);

 private:
  bool OpenDrive(size_t row);

  const std::vector<FileSystemVolume>& drives_;
  const DriveText text_;
  FolderView& folder_;
  const Handlers handlers_;
  size_t drive_ = 0;
  size_t entry_ = 0;  // the row of the folder that was chosen last, which keeps the highlight
};
