// The page of ZY Flash: the running firmware, the drives and their files, the chosen image, and the progress bar.
#pragma once

#include "pages/files/file_chooser.h"
#include "pages/menu/menu_node.h"
#include "update/update_driver.h"

class FlashPage {
 public:
  struct Handlers {
    void (*onFileChosen)(const std::u16string& path);
    void (*onInternet)();
    void (*onLeave)();
  };

  explicit FlashPage(const Handlers& handlers);

  MenuNode& Root() { return *page_; }
  const FileSystemList& Volumes() const { return volumes_; }

  // Shows the page with the focus on its drives, if there are any.
  void ShowDrives();
  void ShowOnline(bool online);
  void ShowUpdateFileInfo(const FirmwareIdentity& image);
  // Only the line changes; the file keeps its name.
  void ShowImageName(const FirmwareIdentity& image);

  // Between the first and the last of these, the page takes no input.
  void ShowFlashProgressPage();
  void ShowProgress(uint32_t done, uint32_t total);
  void EndProgress();

 private:
  void ShowCurrentBiosInfo();
  void ConnectLists();
  void ShowText(NodeId id, std::u16string_view text);
  void ShowPath(std::u16string_view fileName = u"");
  void ListFlashFiles();
  void ShowFolderInPlace();
  void SetFlashProgressVisible(bool visible);

  const Handlers handlers_;
  const FileSystemList volumes_ = EnumerateFileSystems();
  FolderView folder_{volumes_, u".cap", u".CAP"};
  FileChooser chooser_{volumes_.volumes,
                       FileChooser::DriveText::LABEL,
                       folder_,
                       {[this] { ListFlashFiles(); }, handlers_.onFileChosen, [this] { ShowFolderInPlace(); }}};
  const std::unique_ptr<MenuNode> page_;
  std::unique_ptr<MenuNode> shield_;
};

// The page of the utility, which must have been entered.
FlashPage& CurrentFlashPage();
