#include "pages/dialogs/dialog.h"

#include <algorithm>
#include <cmath>

#include "engine/hii/hii_strings.h"
#include "gui/core/application.h"
#include "gui/text/font_table.h"
#include "gui/text/text_layout.h"
#include "gui/widgets/option_list/option_list.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "platform/scope_exit.h"

namespace {

constexpr int PADDING = 4 * theme::GRID;
constexpr int GAP = 2 * theme::GRID;
constexpr int ACCENT_HEIGHT = 3;
constexpr int MAX_WIDTH = 960;
constexpr int MAX_PARAGRAPH_HEIGHT = 520;
// A text that is higher than this reads better in a wider card.
constexpr int COMFORTABLE_HEIGHT = 400;
constexpr int TITLE_FONT = 22;
constexpr int LINE_GAP_PIXELS = 4;  // a label's
constexpr int LIST_FRAME = 2 * theme::GRID;
constexpr int MAX_LIST_HEIGHT = 480;

constexpr auto BODY = Extend(theme::TEXT, {{ATTR_TEXT_VALIGN, ALIGN_START}});
constexpr auto SMALL_BODY = Extend(BODY, {{ATTR_FONT_SIZE, theme::FONT_SMALL}});
constexpr auto TITLE = Extend(BODY, {{ATTR_FONT_SIZE, TITLE_FONT}, {ATTR_TEXT_COLOR, theme::BRIGHT_TEXT}});
// The card reserves a list the height of its rows, at most MAX_LIST_HEIGHT: a taller list would run over the buttons.
constexpr auto LIST = Extend(theme::OPTION_LIST, {{ATTR_LIST_AUTO_SIZE, false}});

struct DialogPage {
  std::unique_ptr<MenuNode> root;
};

kit::Paint PaintFor(int fontSize) {
  kit::Paint paint;
  paint.typeface = FindGuiTypeface();
  paint.textSize = static_cast<float>(ScaleY(fontSize));
  return paint;
}

int MeasureHeightUnits(std::u16string_view text, int fontSize, int width) {
  TextLayout layout;
  // A little narrower than the label, which keeps some of its width free.
  layout.box = {0, 0, static_cast<float>(ScaleX(width - theme::GRID)), static_cast<float>(ScaleY(DESIGN_HEIGHT))};
  layout.spacingExtra = LINE_GAP_PIXELS;
  SetLayoutText(layout, text, PaintFor(fontSize));
  return static_cast<int>(std::ceil(UnitsOfPixelsY(MeasureLayoutHeight(layout) + LINE_GAP_PIXELS)));
}

int WidthFor(std::u16string_view title, std::u16string_view text, int width) {
  width = std::max(width, std::min(MeasureTextUnits(title, TITLE_FONT) + 2 * PADDING + GAP, Dialog::WIDE));
  return MeasureHeightUnits(text, theme::FONT_BODY, width - 2 * PADDING) > COMFORTABLE_HEIGHT ? MAX_WIDTH : width;
}

}  // namespace

PageBookmark::PageBookmark() {
  MenuNode* shown = ShownPage();
  if (!shown) return;
  page_ = shown->item;
  if (const MenuNode* focused = FindFocusedNode(*shown)) focus_ = focused->item;
}

void PageBookmark::Show() const {
  if (page_ && page_->node) {
    ShowNodePage(page_->node, focus_.get());
  } else {
    ShowActivePage();
  }
}

int MeasureTextUnits(std::u16string_view text, int fontSize) {
  return static_cast<int>(std::ceil(UnitsOfPixelsX(static_cast<float>(MeasureTextWidth(text, PaintFor(fontSize))))));
}

Dialog::Dialog(std::u16string_view title, std::u16string_view text, int width)
    : root_(std::make_unique<MenuNode>(WidgetType::MovingPage, FULL_SCREEN, theme::DIALOG_SHADE)),
      width_(WidthFor(title, text, width)),
      bottom_(PADDING) {
  root_->hidesClientWindow = true;
  card_ = &root_->Add(WidgetType::Image);
  Add(WidgetType::Image, {0, 0, width_, ACCENT_HEIGHT}, theme::ACCENT_RULE);
  AddParagraph(title, TITLE_FONT, TITLE);
  if (MeasureHeightUnits(text, theme::FONT_BODY, ContentWidth()) <= MAX_PARAGRAPH_HEIGHT) {
    AddParagraph(text, theme::FONT_BODY, BODY);
  } else {
    AddParagraph(text, theme::FONT_SMALL, SMALL_BODY);
  }
}

int Dialog::ContentWidth() const { return width_ - 2 * PADDING; }

Box Dialog::TakeRow(int height) {
  const Box row = {PADDING, bottom_, ContentWidth(), height};
  bottom_ += height + GAP;
  return row;
}

MenuNode& Dialog::Add(WidgetType type, const Box& box, AttributeList style) {
  MenuNode& node = root_->Add(type, box, style);
  parts_.push_back({&node, box});
  // The on-screen keyboard must stay up for it.
  if (type == WidgetType::EditBox) root_->hidesClientWindow = false;
  return node;
}

MenuNode& Dialog::AddRow(WidgetType type, int height, AttributeList style) { return Add(type, TakeRow(height), style); }

void Dialog::AddParagraph(std::u16string_view text, int fontSize, AttributeList style) {
  if (text.empty()) return;
  const int height = std::min(MeasureHeightUnits(text, fontSize, ContentWidth()), MAX_PARAGRAPH_HEIGHT);
  AddRow(WidgetType::Text, height, style).SetText(text);
}

MenuNode& Dialog::AddList(std::vector<std::u16string> rows) {
  int height = 0;
  for (const std::u16string& row :
       std::span(rows).first(std::min<size_t>(rows.size(), COptionList::MAX_VISIBLE_ROWS))) {
    height += MeasureHeightUnits(row, theme::FONT_BODY, ContentWidth() - 2 * LIST_FRAME);
  }
  MenuNode& list = AddRow(WidgetType::OptionList, std::min(height, MAX_LIST_HEIGHT) + LIST_FRAME, LIST);
  list.item->data = [rows = std::move(rows)] { return OptionsData{rows}; };
  list.wantsEvents = true;
  return list.SetValue(TypedValue::Number(0));
}

MenuNode& Dialog::AddButton(uint16_t textId, std::function<void()> onClick) {
  MenuNode& button = root_->Add(WidgetType::Button);
  buttons_.push_back(&button);
  return button.SetText(textId).OnClick(std::move(onClick));
}

// All alike, as wide as the longest text needs, against the right edge.
void Dialog::PlaceButtons() {
  if (buttons_.empty()) return;
  int width = theme::BUTTON_WIDTH;
  for (const MenuNode* button : buttons_) {
    width = std::max(width, MeasureTextUnits(GetHiiString(button->item->textId), theme::FONT_BODY) + 2 * GAP);
  }
  bottom_ += theme::GRID;
  Box box = TakeRow(theme::BUTTON_HEIGHT);
  const int pitch = width + theme::GRID;
  box.x += box.width + theme::GRID - pitch * static_cast<int>(buttons_.size());
  box.width = width;
  for (MenuNode* button : buttons_) {
    const bool isPrimary = button == buttons_.front() && buttons_.size() > 1;
    button->SetLayout(box, isPrimary ? AttributeList(theme::PRIMARY_BUTTON) : AttributeList(theme::SECONDARY_BUTTON));
    parts_.push_back({button, box});
    box.x += pitch;
  }
}

std::unique_ptr<MenuNode> Dialog::Finish() {
  PlaceButtons();
  const int height = bottom_ - GAP + PADDING;
  const Box card = {(DESIGN_WIDTH - width_) / 2, std::max(DESIGN_HEIGHT - height, 0) / 2, width_, height};
  card_->SetLayout(card, theme::PANEL_GROUND);
  for (const Part& part : parts_) {
    part.node->SetAttribute({ATTR_X, card.x + part.box.x});
    part.node->SetAttribute({ATTR_Y, card.y + part.box.y});
  }
  return std::move(root_);
}

std::optional<uint16_t> Dialog::RunModal(MenuNode* focus) {
  const PageBookmark beneath;
  std::unique_ptr<MenuNode> root = Finish();
  root->item->onCancel = End;
  ShowNodePage(root.get(), focus ? focus->item.get() : nullptr);
  const std::optional<uint16_t> row = RunDialogLoop();
  root.reset();
  beneath.Show();
  return row;
}

void Dialog::End() { GetApplication().EndModalLoop(); }

std::optional<uint16_t> RunDialogLoop() {
  GetApplication().ClearLeftButtonHeld();
  return GetApplication().RunDialogLoop();
}

void ShowDialogPage(std::unique_ptr<MenuNode> root, MenuNode* focus) {
  if (!root->item->onCancel) root->item->onCancel = GoBackToPreviousPage;
  MenuNode* shown = root.get();
  RunState<DialogPage>().root = std::move(root);
  ShowNodePage(shown, focus ? focus->item.get() : nullptr);
}

void GoBackToPreviousPage() {
  RunState<DialogPage>().root.reset();
  ShowActivePage();
}
