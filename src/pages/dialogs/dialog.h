// The frame that all dialogs share: a card in the middle of the dimmed screen, as large as what it holds. Its content
// is added from top to bottom, in design units:
//
//   Dialog dialog(title, text);
//   MenuNode& field = dialog.AddRow(WidgetType::EditBox, theme::ROW_HEIGHT, theme::EDIT_BOX);
//   dialog.AddButton(STR_OK, Dialog::End);
//   dialog.RunModal(&field);
//
// Each dialog has a tree of its own, so one may open over another.
#pragma once

#include <cstdint>
#include <optional>

#include "pages/menu/menu_node.h"

// The page that is shown now, and its focus, for coming back to.
class PageBookmark {
 public:
  PageBookmark();
  // Shows the active page instead when that page is gone.
  void Show() const;

 private:
  Ref<MenuItem> page_;
  Ref<MenuItem> focus_;
};

class Dialog {
 public:
  static constexpr int NARROW = 480;
  static constexpr int WIDE = 720;

  // The card grows beyond `width` for a text that needs it. An empty text takes no room.
  Dialog(std::u16string_view title, std::u16string_view text, int width = NARROW);

  int ContentWidth() const;
  // Takes room across the card, to be filled with Add.
  Box TakeRow(int height);
  MenuNode& Add(WidgetType type, const Box& box, AttributeList style);
  MenuNode& AddRow(WidgetType type, int height, AttributeList style);
  // A list that is as high as its rows, and scrolls when they are many.
  MenuNode& AddList(std::vector<std::u16string> rows);
  // Buttons come last, from left to right.
  MenuNode& AddButton(uint16_t textId, std::function<void()> onClick);

  // Returns after End or Escape, with the dialog gone and the page beneath it shown again. Gives the row of a list
  // that ended it, if one did.
  std::optional<uint16_t> RunModal(MenuNode* focus = nullptr);
  static void End();
  // Completes the layout and hands over the tree.
  std::unique_ptr<MenuNode> Finish();

 private:
  struct Part {
    MenuNode* node;
    Box box;  // in the card
  };

  void AddParagraph(std::u16string_view text, int fontSize, AttributeList style);
  void PlaceButtons();

  // The parts are children of the root and not of the card, so that the arrow keys and Tab go round all of them.
  std::unique_ptr<MenuNode> root_;
  MenuNode* card_;
  std::vector<Part> parts_;
  std::vector<MenuNode*> buttons_;
  int width_;
  int bottom_;
};

// Runs a modal loop on a tree that is being shown. Gives the row of a list that ended it, if one did.
std::optional<uint16_t> RunDialogLoop();

// In design units, for a font size in design units.
int MeasureTextUnits(std::u16string_view text, int fontSize);

// Shows a dialog without a loop of its own: the call returns at once and the handlers do the rest. It takes the place
// of the last one shown this way. Escape closes it, unless its root has a handler for that.
void ShowDialogPage(std::unique_ptr<MenuNode> root, MenuNode* focus = nullptr);
// Destroys that dialog and shows the active page.
void GoBackToPreviousPage();
