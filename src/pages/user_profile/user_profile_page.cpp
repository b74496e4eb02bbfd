// The page on which settings are saved to a USB drive and loaded back. Another driver opens it, and owns the content of
// the profiles.
#include "pages/user_profile/user_profile_page.h"
#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "gui/containers/page_container/page_container.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/files/file_chooser.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/theme.h"
#include "pages/user_profile/profile_files.h"
#include "pictures/start.h"
#include "platform/build_settings.h"
#include "platform/scope_exit.h"
#include "platform/uefi/simple_text_input.h"
#include "strings/user_profile.h"

namespace {

enum : NodeId { ROOT = 1, MODEL, VERSION, DATE, PATH, DRIVES, FILES, SAVE, EXPORT, EXIT, DECORATION };

constexpr int LEFT = theme::MARGIN;
constexpr int WIDTH = DESIGN_WIDTH - 2 * LEFT;
constexpr int FILES_LEFT = 208;
constexpr int FILES_WIDTH = LEFT + WIDTH - FILES_LEFT;

constexpr AttributeRecord BACKDROP[] = {{ATTR_IMAGE_ID, PICTURE_START_GROUND}};
constexpr auto ROOT_STYLE = Extend(theme::PAGE_GROUND, {{ATTR_NAVIGATION_MODE, NAVIGATION_ROW_TAB}});
constexpr auto LIST = Extend(theme::OPTION_LIST, {{ATTR_LIST_AUTO_SIZE, false}});
constexpr auto LABEL = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::ACCENT_TEXT}});
constexpr auto KEYS = Extend(theme::CAPTION, {{ATTR_TEXT_COLOR, theme::NORMAL_TEXT}});

using enum WidgetType;

// clang-format off
constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT,       NO_NODE, Page,       FULL_SCREEN,                          ROOT_STYLE},
    {DECORATION, ROOT,    Image,      FULL_SCREEN,                          BACKDROP},
    {DECORATION, ROOT,    Text,       {LEFT, 16, 720, 40},                  theme::TITLE, STR_PROFILE_TITLE},
    {DECORATION, ROOT,    Text,       {LEFT, 56, 736, 48},                  theme::CAPTION, STR_PROFILE_INTRODUCTION},

    {DECORATION, ROOT,    Image,      {LEFT, 120, WIDTH, 80},               theme::PANEL_GROUND},
    {DECORATION, ROOT,    Text,       {LEFT + 16, 128, 160, 32},            LABEL, STR_PROFILE_FLASH},
    {MODEL,      ROOT,    Text,       {FILES_LEFT + 4, 128, 368, 32},       theme::TEXT},
    {VERSION,    ROOT,    Text,       {592, 128, 192, 32},                  theme::TEXT},
    {DATE,       ROOT,    Text,       {792, 128, 192, 32},                  theme::TEXT},
    {PATH,       ROOT,    Text,       {FILES_LEFT + 4, 160, 772, 32},       theme::TEXT},

    {DECORATION, ROOT,    Text,       {LEFT + 4, 208, 168, 32},             LABEL, STR_PROFILE_DRIVE},
    {DECORATION, ROOT,    Text,       {FILES_LEFT + 4, 208, 400, 32},       LABEL, STR_PROFILE_FOLDER},
    {DRIVES,     ROOT,    OptionList, {LEFT, 240, 176, 336},                LIST},
    {FILES,      ROOT,    OptionList, {FILES_LEFT, 240, FILES_WIDTH, 336},  LIST},

    {DECORATION, ROOT,    Image,      {LEFT, 592, WIDTH, 104},              theme::PANEL_GROUND},
    {DECORATION, ROOT,    Text,       {LEFT + 16, 600, 160, 32},            LABEL, STR_PROFILE_HELP},
    {DECORATION, ROOT,    Text,       {FILES_LEFT + 4, 596, 780, 96},       KEYS, STR_PROFILE_KEYS},

    {SAVE,       ROOT,    Button,     {FILES_LEFT, 712, 288, 40},           theme::SECONDARY_BUTTON, STR_PROFILE_SAVE_BUTTON},
    {EXPORT,     ROOT,    Button,     {FILES_LEFT + 296, 712, 344, 40},     theme::SECONDARY_BUTTON, STR_PROFILE_EXPORT_BUTTON},
    {EXIT,       ROOT,    Button,     {LEFT + WIDTH - 144, 712, 144, 40},   theme::SECONDARY_BUTTON, STR_PROFILE_EXIT},
};
// clang-format on

// The USB drives, which a profile is usually carried on; without one, every volume, so that a board with internal
// drives alone can still keep its profiles.
const std::vector<FileSystemVolume>& Drives(const FileSystemList& volumes) {
  return volumes.usbVolumes.empty() ? volumes.volumes : volumes.usbVolumes;
}

void LeaveUserProfile() {
  if (MessageBoxIdText(STR_PROFILE_EXIT_QUESTION, u"", MESSAGE_BOX_YES_NO) == ANSWER_OK)
    GetApplication().EndModalLoop();
}

class UserProfilePage {
 public:
  // There is at least one volume.
  UserProfilePage(FileSystemList volumes, UserProfileCallback callback);

  void Run();

 private:
  void ShowFolder();
  bool OnKey();
  void Save();
  void Export();

  const FileSystemList volumes_;
  const UserProfileCallback callback_;
  FolderView folder_{volumes_, u".cmo", u".CMO"};
  FileChooser chooser_{
      Drives(volumes_),
      FileChooser::DriveText::PATH,
      folder_,
      {[this] { ShowFolder(); }, [this](const std::u16string& path) { LoadProfile(volumes_, path, callback_); }}};
  const std::unique_ptr<MenuNode> page_ = BuildMenuTree(TEMPLATE);
};

UserProfilePage::UserProfilePage(FileSystemList volumes, UserProfileCallback callback)
    : volumes_(std::move(volumes)), callback_(callback) {
  page_->Get(MODEL).SetText(Format(u"%s %s", GetHiiString(STR_PROFILE_MODEL), BOARD_MODEL));
  page_->Get(VERSION).SetText(
      Format(u"%s %s%s", GetHiiString(STR_PROFILE_VERSION), FIRMWARE_VERSION_MAJOR, FIRMWARE_VERSION_MINOR));
  page_->Get(DATE).SetText(GetHiiString(STR_PROFILE_DATE) + FIRMWARE_DATE);
  page_->Get(SAVE).OnClick([this] { Save(); });
  page_->Get(EXPORT).OnClick([this] { Export(); });
  page_->Get(EXIT).OnClick(LeaveUserProfile);
  page_->item->onCancel = LeaveUserProfile;
  page_->item->onKey = [this](const WidgetEvent&) { return OnKey(); };
  chooser_.Connect(page_->Get(DRIVES), page_->Get(FILES));
}

void UserProfilePage::Run() {
  SetupSession& setup = *RunningSetup;
  const ScopedValue activePage(setup.activePage, page_.get());
  const Ref<MenuItem> focusBeneath = std::exchange(setup.activeFocus, nullptr);
  chooser_.ChooseDrive(0);
  GetApplication().ClearLeftButtonHeld();
  // The caller may have a dialog open, in which a list would end the loop in place of reporting its row.
  GetApplication().RunPageLoopInDialog();
  setup.activeFocus = focusBeneath.get();
}

void UserProfilePage::ShowFolder() {
  page_->Get(PATH).SetText(GetHiiString(STR_PROFILE_PATH) + folder_.Path());
  MenuNode& files = page_->Get(FILES);
  files.MarkDirty(DIRTY_FILL);
  ShowNodePage(page_.get(), files.item.get());
}

bool UserProfilePage::OnKey() {
  const KeyCodeData key = GetApplication().GetCurrentKey();
  const bool withControl = (key.shiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) != 0;
  if (key.scanCode == SCAN_F2) withControl ? Export() : Save();
  return key.scanCode != SCAN_F12;
}

void UserProfilePage::Save() {
  SaveProfile(volumes_, folder_.Path(), callback_);
  folder_.Reload();
  ShowFolder();
}

void UserProfilePage::Export() {
  SaveSettingsText(volumes_, folder_.Path());
  folder_.Reload();
  ShowFolder();
}

}  // namespace

bool RunUserProfilePage(UserProfileCallback callback) {
  if (!RunningSetup) return false;  // as in ShowEditBox
  FileSystemList volumes = EnumerateFileSystems();
  if (volumes.volumes.empty()) return false;
  const PageBookmark beneath;
  UserProfilePage(std::move(volumes), callback).Run();
  // A profile may have changed any setting.
  RefreshMainPageTrees();
  beneath.Show();
  return true;
}
