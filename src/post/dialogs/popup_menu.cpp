// The popup menu: a TextPopupList kept in step with the caller's items, which their callbacks may change.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/hii/hii_strings.h"
#include "engine/support/post_status.h"
#include "post/dialogs/post_dialogs.h"
#include "post/dialogs/text_popup_list.h"

namespace {

constexpr size_t TITLE_BAND_ROWS = 2;

class PopupMenu {
 public:
  PopupMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId, std::span<const PopupMenuItem> items)
      : handle_(handle), titleId_(titleId), helpId_(helpId), items_(items) {
    Rebuild();
    list_.SetCallback([this](TextObject&, const CallbackRecord& record) {
      if (const auto* choice = std::get_if<ListChoiceRecord>(&record)) activated_ = choice->index;
    });
  }

  // `selection` comes in as a row of the list, and goes out as an index into the caller's items.
  EFI_STATUS Run(TextInputAction& input, uint16_t& selection) {
    list_.SetCurrent(list_.IsSelectable(selection) ? selection : 0);
    while (!chosen_) {
      list_.Draw();
      FlushTextScreen();
      ActionRecord* action = input.NextAction();
      if (!action) continue;
      list_.ProcessAction(*action);
      selection = sources_[list_.Current()];
      if (const auto row = std::exchange(activated_, std::nullopt)) Activate(*row);
      if (Cancels(*action)) return EFI_ABORTED;
    }
    selection = *chosen_;
    return EFI_SUCCESS;
  }

 private:
  void Rebuild() {
    std::vector<PopupMenuItem> rows;
    sources_.clear();
    for (const bool hidden : {false, true}) {
      for (uint16_t i = 0; i < items_.size(); ++i) {
        if (IsHiddenItem(items_[i]) != hidden) continue;
        rows.push_back(items_[i]);
        sources_.push_back(i);
      }
    }
    list_.SetItems(handle_, titleId_, helpId_, rows);
  }

  void Activate(uint16_t row) {
    const PopupMenuItem item = list_.Items()[row];
    if (!item.callback) {
      chosen_ = sources_[row];
      return;
    }
    const size_t current = list_.Current();
    item.callback(item.context, &list_, &row);
    Rebuild();
    list_.SetCurrent(current);
    // A callback ends the menu by hiding items until the current row holds a hidden one that has no callback.
    const PopupMenuItem& now = list_.Items()[current];
    if (IsHiddenItem(now) && !now.callback) chosen_ = sources_[current];
  }

  bool Cancels(const ActionRecord& action) const {
    if (action.kind == ActionKind::Pointer) {
      const uint32_t code = action.Code();
      return Post.status == POST_STATUS_FRONT_END && (code == ACTION_ESCAPE || code == ACTION_CLICK) &&
             !Covers(action.pointer);
    }
    const auto isCancelKey = [&](const PopupMenuItem& item) {
      return item.type == POPUP_ITEM_HIDDEN_CANCEL && IsHotKeyOf(item, action.key);
    };
    return action.IsKey() && (action.Code() == ACTION_ESCAPE || std::ranges::any_of(list_.Items(), isCancelKey));
  }

  bool Covers(const TextPointerRecord& pointer) const {
    return pointer.row + TITLE_BAND_ROWS >= list_.Row() && pointer.row < list_.Row() + list_.Height() &&
           pointer.column >= list_.Column() && pointer.column <= list_.Column() + list_.Width();
  }

  EFI_HII_HANDLE handle_;
  uint16_t titleId_;
  uint16_t helpId_;
  std::span<const PopupMenuItem> items_;
  TextPopupList list_;
  std::vector<uint16_t> sources_;  // For each row of the list, its index among the caller's items.
  std::optional<uint16_t> activated_;
  std::optional<uint16_t> chosen_;
};

}  // namespace

EFI_STATUS ShowTextPopupMenu(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t helpId, PopupMenuItem* items,
                             uint16_t count, uint16_t* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  if (std::all_of(items, items + count, IsHiddenItem)) return EFI_UNSUPPORTED;
  TextInputAction input;
  if (IsError(input.Status())) return input.Status();
  return PopupMenu(handle ? handle : OWN_HII_PACKAGE, titleId, helpId, {items, count}).Run(input, *selection);
}
