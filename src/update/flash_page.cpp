#include "update/flash_page.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "gui/containers/page_container/page_container.h"
#include "gui/widgets/progress_bar/progress_bar.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/theme.h"
#include "pictures/start.h"
#include "pictures/update.h"
#include "strings/update.h"
#include "update/update_dialogs.h"

namespace {

enum : NodeId {
  ROOT = 1,
  RUNNING_MODEL,
  RUNNING_VERSION,
  RUNNING_DATE,
  PATH,
  DRIVES,
  FILES,
  FILE_MODEL,
  FILE_VERSION,
  FILE_DATE,
  HELP_LABEL,
  HELP_KEYS,
  STATUS,
  BAR,
  INTERNET,
  EXIT,
  DECORATION,
};

constexpr int LEFT = theme::MARGIN;
constexpr int WIDTH = DESIGN_WIDTH - 2 * LEFT;
constexpr int LABEL_X = LEFT + 16;
constexpr int FILES_LEFT = 224;
constexpr int FILES_WIDTH = LEFT + WIDTH - FILES_LEFT;
constexpr int VALUE_X = FILES_LEFT + 12;
constexpr int VALUE_WIDTH = FILES_WIDTH - 28;

constexpr AttributeRecord BACKDROP[] = {{ATTR_IMAGE_ID, PICTURE_START_GROUND}};
constexpr AttributeRecord CHIP_ICON[] = {{ATTR_IMAGE_ID, PICTURE_UPDATE_CHIP}};
constexpr AttributeRecord STORAGE_ICON[] = {{ATTR_IMAGE_ID, PICTURE_UPDATE_STORAGE}};
constexpr AttributeRecord BAR_GROUND[] = {{ATTR_BACKGROUND, theme::HOVER}};
constexpr auto ROOT_STYLE = Extend(theme::PAGE_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_WRAP}});
constexpr auto LIST = Extend(theme::OPTION_LIST, {{ATTR_LIST_AUTO_SIZE, false}});
constexpr auto DRIVE_LIST = Extend(LIST, {{ATTR_REPORT_HIGHLIGHT, true}});
constexpr auto LABEL = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::ACCENT_TEXT}});
constexpr auto KEYS = Extend(theme::CAPTION, {{ATTR_TEXT_COLOR, theme::NORMAL_TEXT}});

using enum WidgetType;

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT,            NO_NODE, Page,        FULL_SCREEN,                         ROOT_STYLE},
    {DECORATION,      ROOT,    Image,       FULL_SCREEN,                         BACKDROP},
    {DECORATION,      ROOT,    Image,       Square(LEFT, 20, 40),                CHIP_ICON},
    {DECORATION,      ROOT,    Text,        {LEFT + 52, 20, 800, 40},            theme::TITLE, STR_FLASH_TITLE},

    {DECORATION,      ROOT,    Image,       {LEFT, 80, WIDTH, 80},               theme::PANEL_GROUND},
    {DECORATION,      ROOT,    Text,        {LABEL_X, 88, 184, 32},              LABEL, STR_FLASH_RUNNING},
    {RUNNING_MODEL,   ROOT,    Text,        {VALUE_X, 88, 368, 32},              theme::TEXT},
    {RUNNING_VERSION, ROOT,    Text,        {608, 88, 184, 32},                  theme::TEXT},
    {RUNNING_DATE,    ROOT,    Text,        {800, 88, 192, 32},                  theme::TEXT},
    {PATH,            ROOT,    Text,        {VALUE_X, 120, VALUE_WIDTH, 32},     theme::TEXT},

    {DECORATION,      ROOT,    Image,       Square(LEFT + 4, 176, 32),           STORAGE_ICON},
    {DECORATION,      ROOT,    Text,        {LEFT + 44, 176, 600, 32},           theme::HEADING, STR_FLASH_STORAGE},
    {DECORATION,      ROOT,    Text,        {LABEL_X, 212, 176, 32},             LABEL, STR_FLASH_DRIVE},
    {DECORATION,      ROOT,    Text,        {VALUE_X, 212, 400, 32},             LABEL, STR_FLASH_FOLDER},
    {DRIVES,          ROOT,    OptionList,  {LEFT, 244, 192, 304},               DRIVE_LIST},
    {FILES,           ROOT,    OptionList,  {FILES_LEFT, 244, FILES_WIDTH, 304}, LIST},

    {DECORATION,      ROOT,    Image,       {LEFT, 568, WIDTH, 56},              theme::PANEL_GROUND},
    {DECORATION,      ROOT,    Text,        {LABEL_X, 580, 184, 32},             LABEL, STR_FLASH_FILE},
    {FILE_MODEL,      ROOT,    Text,        {VALUE_X, 572, 368, 48},             theme::TEXT, STR_FLASH_MODEL},
    {FILE_VERSION,    ROOT,    Text,        {608, 572, 184, 48},                 theme::TEXT, STR_FLASH_VERSION},
    {FILE_DATE,       ROOT,    Text,        {800, 572, 192, 48},                 theme::TEXT, STR_FLASH_DATE},

    {DECORATION,      ROOT,    Image,       {LEFT, 632, WIDTH, 64},              theme::PANEL_GROUND},
    {HELP_LABEL,      ROOT,    Text,        {LABEL_X, 648, 184, 32},             LABEL, STR_FLASH_HELP},
    {HELP_KEYS,       ROOT,    Text,        {VALUE_X, 636, VALUE_WIDTH, 56},     KEYS, STR_FLASH_KEYS},
    {STATUS,          ROOT,    Text,        {LABEL_X, 636, 184, 56},             LABEL, STR_FLASH_PROCESSING},
    {BAR,             ROOT,    ProgressBar, {VALUE_X, 652, VALUE_WIDTH, 24},     BAR_GROUND},

    {INTERNET,        ROOT,    Button,      {LEFT + WIDTH - 408, 712, 256, 40},  theme::SECONDARY_BUTTON, STR_FLASH_OFFLINE},
    {EXIT,            ROOT,    Button,      {LEFT + WIDTH - 144, 712, 144, 40},  theme::SECONDARY_BUTTON, STR_FLASH_EXIT},
};
// clang-format on

std::u16string VersionOf(const FirmwareIdentity& firmware) { return firmware.versionMajor + firmware.versionMinor; }

}  // namespace

FlashPage::FlashPage(const Handlers& handlers) : handlers_(handlers), page_(BuildMenuTree(TEMPLATE)) {
  page_->Get(INTERNET).OnClick(handlers.onInternet);
  page_->Get(EXIT).OnClick(handlers.onLeave);
  page_->item->onCancel = handlers.onLeave;
  page_->item->onKey = KeepFromFunctionKeys;
  page_->Get(BAR).SetValue(TypedValue::Number(0));
  folder_.Open(u"fs0:\\");
  ConnectLists();
  ShowCurrentBiosInfo();
  ShowPath();
  SetFlashProgressVisible(false);
}

void FlashPage::ShowCurrentBiosInfo() {
  const std::optional<FirmwareIdentity> running = RunningFirmware();
  if (!running) return;
  ShowText(RUNNING_MODEL, Format(u"%s %s", GetHiiString(STR_FLASH_MODEL), running->model));
  ShowText(RUNNING_VERSION, Format(u"%s %s", GetHiiString(STR_FLASH_VERSION), VersionOf(*running)));
  ShowText(RUNNING_DATE, GetHiiString(STR_FLASH_DATE) + running->date);
}

void FlashPage::ConnectLists() {
  if (volumes_.volumes.empty()) {
    for (const NodeId list : {DRIVES, FILES}) page_->RemoveChildNode(page_->Get(list));
    page_->Add(Image, {LEFT, 244, WIDTH, 304}, theme::PANEL_GROUND);
    return;
  }
  chooser_.Connect(page_->Get(DRIVES), page_->Get(FILES));
  // An empty list could not show that it has the focus, so Tab passes it over.
  page_->Get(FILES).item->condition = [this] { return folder_.Entries().empty() ? WIDGET_GREYED : WIDGET_NORMAL; };
}

void FlashPage::ShowText(NodeId id, std::u16string_view text) {
  MenuNode& node = page_->Get(id).SetText(text);
  if (node.Element()) RefreshNodeTree(node);
}

void FlashPage::ShowPath(std::u16string_view fileName) {
  ShowText(PATH, Format(u"%s%s%s", GetHiiString(STR_FLASH_PATH), folder_.Path(), fileName));
}

void FlashPage::ShowDrives() {
  const MenuNode* drives = page_->Find(DRIVES);
  ShowNodePage(page_.get(), drives ? drives->item.get() : nullptr);
}

void FlashPage::ListFlashFiles() {
  ShowPath();
  MenuNode& files = page_->Get(FILES);
  files.MarkDirty(DIRTY_FILL);
  // An empty list could not show that it has the focus.
  folder_.Entries().empty() ? ShowDrives() : void(ShowNodePage(page_.get(), files.item.get()));
}

void FlashPage::ShowFolderInPlace() {
  ShowPath();
  MenuNode& files = page_->Get(FILES);
  files.MarkDirty(DIRTY_FILL);
  RefreshNodeTree(files);
}

void FlashPage::ShowOnline(bool online) {
  ShowText(INTERNET, GetHiiString(online ? STR_FLASH_ONLINE : STR_FLASH_OFFLINE));
}

void FlashPage::ShowUpdateFileInfo(const FirmwareIdentity& image) {
  ShowText(FILE_MODEL, GetHiiString(STR_FLASH_MODEL) + image.model);
  ShowText(FILE_VERSION, GetHiiString(STR_FLASH_VERSION) + VersionOf(image));
  ShowText(FILE_DATE, GetHiiString(STR_FLASH_DATE) + image.date);
}

void FlashPage::ShowImageName(const FirmwareIdentity& image) {
  ShowPath(Format(u"%s-KOLT-%s.CAP", image.model, VersionOf(image)));
}

void FlashPage::SetFlashProgressVisible(bool visible) {
  for (const NodeId id : {STATUS, BAR}) page_->Get(id).SetState(visible ? WIDGET_NORMAL : WIDGET_HIDDEN);
  for (const NodeId id : {HELP_LABEL, HELP_KEYS}) page_->Get(id).SetState(visible ? WIDGET_HIDDEN : WIDGET_NORMAL);
  for (const NodeId id : {INTERNET, EXIT}) page_->Get(id).SetState(visible ? WIDGET_GREYED : WIDGET_NORMAL);
}

void FlashPage::ShowFlashProgressPage() {
  SetFlashProgressVisible(true);
  ShowNodePage(page_.get(), nullptr);
  // Each repaint also reads the keyboard and the pointer, and no handler may run in the middle of a flash.
  shield_ = std::make_unique<MenuNode>(MovingPage, FULL_SCREEN);
  IgnoreInput(*shield_);
  ShowNodePage(shield_.get(), nullptr);
  ShowProgress(0, 0);
}

void FlashPage::ShowProgress(uint32_t done, uint32_t total) {
  if (auto* bar = page_->Get(BAR).WidgetAs<CProgressBar>()) bar->SetValue(TypedValue::Number(done), total);
  RepaintOnce();
}

void FlashPage::EndProgress() {
  shield_.reset();
  SetFlashProgressVisible(false);
  ShowPath();
  ShowActivePage();
}
