#include "pages/files/folder_view.h"

#include "engine/support/print.h"

void FolderView::Open(std::u16string path) {
  path_ = std::move(path);
  entries_ = ListDirectory(volumes_, path_, {lowerExtension_, upperExtension_}).value_or(DirectoryListing());
}

void FolderView::Enter(const DirectoryEntry& folder) {
  if (folder.name != u"..") return Open(path_ + folder.name + u'\\');
  const size_t parentEnd = path_.rfind(u'\\', path_.size() - 2);
  Open(parentEnd == path_.npos ? path_ : path_.substr(0, parentEnd + 1));
}

std::vector<std::u16string> FolderView::RowTexts() const {
  std::vector<std::u16string> rows;
  for (const DirectoryEntry& entry : entries_) {
    const EFI_TIME& at = entry.modified;
    const std::u16string time = Format(u"%02d/%02d/%d %02d:%02d", at.Month, at.Day, at.Year, at.Hour, at.Minute);
    rows.push_back(entry.isDirectory ? Format(u"%s          %s        %s", time, u"<DIR>", entry.name)
                                     : Format(u"%s     %10ld        %s", time, entry.size, entry.name));
  }
  return rows;
}
