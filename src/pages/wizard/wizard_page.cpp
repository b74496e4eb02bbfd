#include "pages/wizard/wizard_page.h"

#include <algorithm>

#include "engine/support/print.h"
#include "engine/variables/variable_cache.h"
#include "gui/containers/group_container/group_container.h"
#include "gui/containers/page_container/page_container.h"
#include "pages/menu/page_display.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "pages/wizard/raid_wizard.h"
#include "pages/wizard/tuning_wizard.h"
#include "pictures/advanced.h"
#include "pictures/wizard.h"
#include "pictures/zy.h"
#include "strings/post_dialogs.h"
#include "strings/wizard.h"

namespace {

enum : NodeId { ROOT = 1, TABS, OC_TAB, RAID_TAB, TITLE, CANCEL, DECORATION };

constexpr Box STEPS = {16, 120, 264, 560};
constexpr Box CARD = {288, 120, 720, 560};
constexpr int PADDING = 32;
constexpr int CONTENT_LEFT = CARD.x + PADDING;
constexpr int CONTENT_TOP = CARD.y + 88;
constexpr int STEP_HEIGHT = 64;
constexpr int QUESTION_HEIGHT = 80;
constexpr int CHOICE_HEIGHT = 80;
constexpr int MARK_SIZE = 24;

constexpr int BUTTON_WIDTH = 168;
constexpr Box ButtonAt(int x) { return {x, 700, BUTTON_WIDTH, 48}; }
constexpr Box FORWARD_BUTTON = ButtonAt(CARD.x + CARD.width - BUTTON_WIDTH);
constexpr Box BACK_BUTTON = ButtonAt(FORWARD_BUTTON.x - BUTTON_WIDTH - theme::GRID);
constexpr int TAB_WIDTH = 128;
constexpr int TAB_GAP = theme::GRID;
constexpr Box Tab(int index) { return {16 + index * (TAB_WIDTH + TAB_GAP), 60, TAB_WIDTH, 40}; }
constexpr Box IN_TAB_ROW = {0, 0, TAB_WIDTH, Tab(0).height};

constexpr auto ROOT_STYLE = Extend(theme::PAGE_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_BY_PLACE}});
// Left and Right go from one tab to the other, as on the tabs of Advanced Mode.
constexpr AttributeRecord TAB_ROW[] = {{ATTR_LAYOUT_MODE, GROUP_KEEPS_SIDES}, {ATTR_LAYOUT_GAP_X, TAB_GAP}};
constexpr AttributeRecord HEADER_ART[] = {{ATTR_IMAGE_ID, PICTURE_ZY_HEADER}};
constexpr AttributeRecord LOGO[] = {{ATTR_IMAGE_ID, PICTURE_ADVANCED_LOGO}};
constexpr AttributeRecord CURRENT_STEP_GROUND[] = {{ATTR_BACKGROUND, theme::ACCENT_WASH}};
constexpr auto STEP = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::MUTED_TEXT}});
constexpr auto CURRENT_STEP = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::BRIGHT_TEXT}});
constexpr auto QUESTION = Extend(theme::TEXT, {{ATTR_TEXT_VALIGN, ALIGN_START}});
constexpr auto CHOICE = Extend(theme::FRAMED, {{ATTR_FONT_SIZE, theme::FONT_HEADING},
                                               {ATTR_TEXT_ALIGN, ALIGN_START},
                                               {ATTR_LABEL_WRAPS, true},
                                               {ATTR_ICON_PLACEMENT, ICON_BEFORE_TEXT},
                                               {ATTR_ICON_SIZE, 64}});
constexpr auto CHOSEN = Extend(CHOICE, {{ATTR_FILL_COLOR, theme::ACCENT_WASH},
                                        {ATTR_FILL_COLOR_FOCUSED, theme::ACCENT_WASH},
                                        {ATTR_FILL_COLOR_HOVER, theme::ACCENT_WASH},
                                        {ATTR_FILL_COLOR_HOVER_FOCUSED, theme::ACCENT_WASH},
                                        {ATTR_OUTLINE_COLOR, theme::ACCENT}});

using enum WidgetType;

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT,       NO_NODE, Page,   FULL_SCREEN,               ROOT_STYLE},
    {DECORATION, ROOT,    Image,  {0, 0, DESIGN_WIDTH, 104}, HEADER_ART},
    {DECORATION, ROOT,    Image,  {24, 16, 48, 32, true},    LOGO},
    {DECORATION, ROOT,    Text,   {88, 12, 600, 40},         theme::TITLE,            STR_WIZARD_TITLE},
    {TABS,       ROOT,    Group,  {Tab(0).x, Tab(0).y, 2 * TAB_WIDTH + TAB_GAP, Tab(0).height}, TAB_ROW},
    {OC_TAB,     TABS,    Button, IN_TAB_ROW,                theme::FLAT_BUTTON,      STR_WIZARD_OC, ShowOverclockingBranch},
    {RAID_TAB,   TABS,    Button, IN_TAB_ROW,                theme::FLAT_BUTTON,      STR_RAID,      ShowRaidBranch},
    {DECORATION, ROOT,    Image,  STEPS,                     theme::PANEL_GROUND},
    {DECORATION, ROOT,    Image,  CARD,                      theme::PANEL_GROUND},
    {TITLE,      ROOT,    Text,   {CONTENT_LEFT, CARD.y + 16, WizardPage::WIDTH, 48}, theme::TITLE},
    {DECORATION, ROOT,    Image,  {CONTENT_LEFT, CARD.y + 68, WizardPage::WIDTH, 1},  theme::RULE},
    {CANCEL,     ROOT,    Button, ButtonAt(STEPS.x),         theme::SECONDARY_BUTTON, STR_CANCEL,    CloseWizard},
};
// clang-format on

struct ShownStep {
  std::unique_ptr<MenuNode> root;
};

}  // namespace

WizardPage::WizardPage(WizardBranch branch, std::span<const uint16_t> stepNames, size_t step, uint16_t titleId)
    : root_(BuildMenuTree(TEMPLATE)) {
  root_->item->onCancel = CloseWizard;
  root_->Get(TITLE).SetText(titleId);
  const Box tab = Tab(branch == WizardBranch::Raid ? 1 : 0);
  root_->Add(Image, {tab.x, tab.y + tab.height + 1, tab.width, 3}, theme::ACCENT_RULE);
  AddSteps(stepNames, step);
}

void WizardPage::AddSteps(std::span<const uint16_t> stepNames, size_t current) {
  int y = STEPS.y + 2 * theme::GRID;
  for (size_t step = 0; step < stepNames.size(); ++step, y += STEP_HEIGHT) {
    if (step == current) {
      root_->Add(Image, {STEPS.x, y, STEPS.width, STEP_HEIGHT}, CURRENT_STEP_GROUND);
      root_->Add(Image, {STEPS.x, y, 3, STEP_HEIGHT}, theme::ACCENT_RULE);
    }
    const AttributeList style = step == current ? CURRENT_STEP : STEP;
    root_->Add(Text, {STEPS.x + 20, y, 24, STEP_HEIGHT}, style).SetText(Format(u"%d", step + 1));
    root_->Add(Text, {STEPS.x + 48, y, STEPS.width - 56, STEP_HEIGHT}, style).SetText(stepNames[step]);
  }
}

MenuNode& WizardPage::Add(WidgetType type, Box box, AttributeList style) {
  box.x += CONTENT_LEFT;
  box.y += CONTENT_TOP;
  return root_->Add(type, box, style);
}

void WizardPage::AddPicture(const Box& box, uint16_t pictureId) {
  MenuNode& picture = Add(Image, box, {});
  picture.SetAttribute({ATTR_IMAGE_ID, pictureId});
  picture.ignoresPointer = true;
}

void WizardPage::AddChoices(uint16_t questionId, std::span<const WizardChoice> choices, uint8_t chosen,
                            const std::function<void(uint8_t)>& onChoice) {
  Add(Text, {0, 0, WIDTH, QUESTION_HEIGHT}, QUESTION).SetText(questionId);
  int y = QUESTION_HEIGHT;
  for (const WizardChoice& choice : choices) {
    const bool isChosen = choice.value == chosen;
    MenuNode& button = Add(Button, {0, y, WIDTH, CHOICE_HEIGHT}, isChosen ? AttributeList(CHOSEN) : CHOICE);
    button.SetAttribute({ATTR_ICON_ID, choice.pictureId});
    button.SetText(choice.textId).SetState(choice.available ? WIDGET_NORMAL : WIDGET_GREYED);
    button.OnClick([onChoice, value = choice.value] { onChoice(value); });
    focusCandidates_.insert(isChosen ? focusCandidates_.begin() : focusCandidates_.end(), &button);
    if (isChosen) {
      AddPicture(Square(WIDTH - 2 * MARK_SIZE, y + (CHOICE_HEIGHT - MARK_SIZE) / 2, MARK_SIZE), PICTURE_WIZARD_CHOSEN);
    }
    y += CHOICE_HEIGHT + theme::GRID;
  }
}

MenuNode& WizardPage::AddBackButton(std::function<void()> onClick) {
  MenuNode& button = root_->Add(Button, BACK_BUTTON, theme::SECONDARY_BUTTON).SetText(STR_WIZARD_BACK);
  focusCandidates_.push_back(&button);
  return button.OnClick(std::move(onClick));
}

MenuNode& WizardPage::AddForwardButton(uint16_t textId, std::function<void()> onClick) {
  MenuNode& button = root_->Add(Button, FORWARD_BUTTON, theme::PRIMARY_BUTTON).SetText(textId);
  focusCandidates_.push_back(&button);
  return button.OnClick(std::move(onClick));
}

void WizardPage::Show(MenuNode* focus) {
  // Last in the order of the Tab key.
  MenuNode& cancel = root_->AppendChildNode(root_->RemoveChildNode(root_->Get(CANCEL)));
  focusCandidates_.push_back(&cancel);
  if (!focus) {
    focus = *std::ranges::find_if(focusCandidates_,
                                  [](const MenuNode* node) { return node->item->conditionState == WIDGET_NORMAL; });
  }
  MenuNode* shown = root_.get();
  RunState<ShownStep>().root = std::move(root_);
  ShowNodePage(shown, focus->item.get());
}

void CloseWizard() {
  RunState<ShownStep>().root.reset();
  ShowActivePage();
}

void QuitWizardWithReset() {
  Settings().RequireReset();
  GetApplication().Quit();
}
