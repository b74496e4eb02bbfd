// A popup list of a question's options or of a caller's menu items. Enter and hot keys report a ListChoiceRecord,
// Escape a CancelRecord.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/uefi/post_services.h"
#include "post/dialogs/text_popup.h"
#include "post/text/text_screen.h"

bool IsHiddenItem(const PopupMenuItem& item);
// False for an item that has none.
bool IsHotKeyOf(const PopupMenuItem& item, const KeyCodeData& key);

class TextPopupList : public TextPopup {
 public:
  // Restores the screen.
  ~TextPopupList() override;

  // Lists the question's options.
  EFI_STATUS Initialize(const QuestionRecord& question) override;
  // Lists menu items, of which the hidden ones must come last. May be called again while the list is shown.
  void SetItems(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId, std::span<const PopupMenuItem> items);

  const std::vector<PopupMenuItem>& Items() const { return items_; }
  size_t VisibleCount() const { return texts_.size(); }
  bool IsSelectable(size_t index) const;
  size_t Current() const { return current_; }
  // An item that cannot be selected passes the selection on to the next that can.
  void SetCurrent(size_t index);
  // Lets two rows change places, as the entries of an ordered list do.
  void SwapItems(size_t first, size_t second);

  EFI_STATUS Draw() override;
  EFI_STATUS ProcessAction(ActionRecord& action) override;

 private:
  enum class Direction { Up, Down };

  void Layout(EFI_HII_HANDLE handle, size_t minContentWidth);
  size_t PageRows() const { return height_ - FRAME_ROWS; }
  bool Scrolls() const { return VisibleCount() > PageRows(); }
  void ScrollToCurrent();
  void DrawItem(size_t index) const;
  void DrawScrollBar() const;
  void Step(Direction direction);
  void Page(Direction direction);
  EFI_STATUS ChooseByHotKey(const KeyCodeData& key);

  std::vector<PopupMenuItem> items_;
  std::vector<std::u16string> texts_;  // Of the visible items.
  bool isMenu_ = false;
  size_t current_ = 0;
  size_t first_ = 0;
  SavedTextScreen savedScreen_;
};
