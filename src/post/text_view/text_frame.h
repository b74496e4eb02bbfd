// One region of a page of the text view, and the controls in it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "post/dialogs/text_control.h"

enum FrameType { FRAME_MAIN, FRAME_TITLE, FRAME_HELP, FRAME_NAV_HELP, FRAME_MENU, FRAME_STATUS };

struct FrameLayoutEntry {
  FrameType type;
  uint8_t width, height, top, left;
  uint8_t foreground, background;
};

// The frames of the current text layout, in the order in which they are drawn.
std::span<const FrameLayoutEntry> FrameLayout();
const FrameLayoutEntry& FrameLayoutOf(FrameType type);

class TextFrame : public TextObject {
 public:
  explicit TextFrame(const FrameLayoutEntry& layout) : layout_(layout) {}

  // The new control; null when the question is skipped.
  TextControl* AddControl(const QuestionRecord& question);
  // For the frames that hold one control, which is given the whole frame.
  void Fill(std::unique_ptr<TextControl> control, size_t width);
  void Clear();

  const FrameLayoutEntry& Layout() const { return layout_; }
  const std::vector<std::unique_ptr<TextControl>>& Controls() const { return controls_; }
  // The questions of a kind that the view has no control for.
  size_t SkippedCount() const { return skipped_; }
  // Whether the last draw showed the scroll bar.
  bool Scrolls() const { return scrolls_; }
  TextControl* FocusedControl() const { return focus_ ? controls_[*focus_].get() : nullptr; }
  bool IsEditing() const { return focus_ && FocusedControl()->IsEditing(); }
  // False, with the focus where it was, when the control does not take it.
  bool Focus(size_t index);
  // Applies the conditions: sizes the controls, keeps the focus on one that may have it, and scrolls that into view.
  void Arrange();

  EFI_STATUS Draw() override;
  // Moves the focus and passes ticks on. The page offers a key to the focused control itself.
  EFI_STATUS ProcessAction(ActionRecord& action) override;

 private:
  enum class Direction { Up, Down };

  size_t EndOfWindow() const;
  size_t RowsOf(size_t first, size_t end) const;
  // Focuses the first control that takes it, trying each once from `start` on.
  void FocusFrom(size_t start, Direction direction);
  void TurnPage(Direction direction);
  bool MoveFocus(uint32_t code);
  EFI_STATUS ProcessPointer(ActionRecord& action);
  void DrawScrollBar(size_t end) const;

  const FrameLayoutEntry& layout_;
  std::vector<std::unique_ptr<TextControl>> controls_;  // A hidden one has no height.
  std::optional<size_t> focus_;
  size_t first_ = 0;
  size_t skipped_ = 0;
  bool scrolls_ = false;
};
