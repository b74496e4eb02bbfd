#include "pages/wizard/raid_wizard.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/nvram.h"
#include "engine/support/print.h"
#include "pages/dialogs/dialog.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/setup_composer.h"
#include "pages/run_state.h"
#include "pages/theme.h"
#include "pages/wizard/raid_controller.h"
#include "pages/wizard/wizard_page.h"
#include "pictures/wizard.h"
#include "strings/dialogs.h"
#include "strings/post_dialogs.h"
#include "strings/wizard.h"

namespace {

constexpr char16_t RAID_FLAG[] = u"WizardRaidFlag";

enum Step : size_t { ENABLE, PORT, STORAGE, FUNCTION, TYPE };
constexpr uint16_t STEP_NAMES[] = {STR_RAID_FROM_AHCI, STR_RAID_PORT_STEP, STR_RAID_STORAGE_STEP,
                                   STR_RAID_FUNCTION_STEP, STR_RAID_TYPE_STEP};

enum RaidFunction : uint8_t { EASY_BACKUP, SUPER_SPEED };

constexpr WizardChoice PORTS[] = {
    {STR_RAID_PCIE_MODE, PICTURE_WIZARD_CARD, RAID_PORT_PCIE},
    {STR_RAID_SATA_MODE, PICTURE_WIZARD_DISK, RAID_PORT_SATA},
};
constexpr WizardChoice FUNCTIONS[] = {
    {STR_RAID_EASY_BACKUP, PICTURE_WIZARD_MIRROR, EASY_BACKUP},
    {STR_RAID_SUPER_SPEED, PICTURE_WIZARD_STRIPE, SUPER_SPEED},
};

constexpr int DISK_HEIGHT = 48;
constexpr auto TOP_TEXT = Extend(theme::TEXT, {{ATTR_TEXT_VALIGN, ALIGN_START}});
constexpr auto NOTE_TITLE = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::ACCENT_TEXT}});
constexpr auto DISK_TEXT = Extend(theme::TEXT, {{ATTR_FONT_SIZE, theme::FONT_SMALL}});

struct RaidState {
  RaidPort port = RAID_PORT_PCIE;
  uint8_t function = EASY_BACKUP;
  RaidLevel level = RAID_0;
  std::vector<RaidDisk> disks;  // as the storage step listed them: no other is ever used
};

RaidState& State() { return RunState<RaidState>(); }

WizardPage StepPage(Step step, uint16_t titleId) { return {WizardBranch::Raid, STEP_NAMES, step, titleId}; }

constexpr size_t DisksNeeded(RaidLevel level) { return level == RAID_10 ? 4 : level == RAID_5 ? 3 : 2; }

// On a wizard page or in a dialog, from the top of `area` down.
template <typename Surface>
void AddDisks(Surface& surface, const Box& area, std::span<const RaidDisk> disks) {
  constexpr int INDENT = DISK_HEIGHT + theme::GRID;
  int y = area.y;
  for (const RaidDisk& disk : disks) {
    surface.Add(WidgetType::Image, Square(area.x, y, DISK_HEIGHT), {})
        .SetAttribute({ATTR_IMAGE_ID, disk.port == RAID_PORT_SATA ? PICTURE_WIZARD_DISK : PICTURE_WIZARD_CARD});
    surface.Add(WidgetType::Text, {area.x + INDENT, y, area.width - INDENT, DISK_HEIGHT}, DISK_TEXT)
        .SetText(disk.description);
    y += DISK_HEIGHT;
  }
}

void AddDisks(Dialog& dialog, std::span<const RaidDisk> disks) {
  AddDisks(dialog, dialog.TakeRow(DISK_HEIGHT * static_cast<int>(disks.size())), disks);
}

// The focus is on "Cancel", so that a held Enter key cannot erase anything.
bool ConfirmRaidCreation(uint16_t textId, std::span<const RaidDisk> disks) {
  bool confirmed = false;
  Dialog dialog(GetHiiString(STR_RAID), GetHiiString(textId));
  AddDisks(dialog, disks);
  dialog.AddButton(STR_YES, [&confirmed] {
    confirmed = true;
    Dialog::End();
  });
  dialog.RunModal(&dialog.AddButton(STR_CANCEL, Dialog::End));
  return confirmed;
}

void ShowCompletion(const RaidVolume& volume) {
  Dialog dialog(GetHiiString(STR_RAID), GetHiiString(STR_RAID_COMPLETED));
  dialog.AddRow(WidgetType::Text, 80, theme::TEXT)
      .SetText(Format(GetHiiString(STR_RAID_VOLUME_SUMMARY), volume.name, volume.level, volume.size));
  dialog.AddRow(WidgetType::Image, 1, theme::RULE);
  dialog.AddRow(WidgetType::Text, 24, NOTE_TITLE).SetText(STR_RAID_USED_DISKS);
  AddDisks(dialog, volume.disks);
  dialog.AddButton(STR_YES, Dialog::End);
  dialog.RunModal();
  MessageBoxIds(STR_RAID, STR_RAID_RESET_NOTICE);
}

void ShowPortStep();
void ShowStorageStep();
void ShowFunctionStep();

void CreateVolume() {
  const RaidLevel level = State().level;
  std::span<const RaidDisk> disks = State().disks;
  if (level != RAID_0) disks = disks.first(DisksNeeded(level));
  if (!ConfirmRaidCreation(STR_RAID_FIRST_WARNING, disks) || !ConfirmRaidCreation(STR_RAID_LAST_WARNING, disks)) return;

  if (const auto volume = CreateRaidVolume(level, disks)) {
    ShowCompletion(*volume);
    QuitWizardWithReset();
  } else {
    MessageBoxIds(STR_RAID, STR_RAID_FAILED);
    ShowStorageStep();
  }
}

void ShowTypeStep(RaidLevel chosen) {
  State().level = chosen;
  const bool mirrored = State().function == EASY_BACKUP;
  const auto choice = [mirrored](uint16_t textId, RaidLevel level) {
    return WizardChoice{textId, mirrored ? PICTURE_WIZARD_MIRROR : PICTURE_WIZARD_STRIPE, level,
                        State().disks.size() >= DisksNeeded(level)};
  };
  const auto choices = mirrored ? std::array{choice(STR_RAID_LEVEL_1, RAID_1), choice(STR_RAID_LEVEL_10, RAID_10)}
                                : std::array{choice(STR_RAID_LEVEL_0, RAID_0), choice(STR_RAID_LEVEL_5, RAID_5)};
  WizardPage page = StepPage(TYPE, mirrored ? STR_RAID_EASY_BACKUP : STR_RAID_SUPER_SPEED);
  page.AddChoices(mirrored ? STR_RAID_MIRROR_QUESTION : STR_RAID_STRIPE_QUESTION, choices, chosen,
                  [](uint8_t level) { ShowTypeStep(static_cast<RaidLevel>(level)); });
  page.AddBackButton(ShowFunctionStep);
  page.AddForwardButton(STR_WIZARD_NEXT, CreateVolume);
  page.Show();
}

void ShowFunctionStep() {
  WizardPage page = StepPage(FUNCTION, STR_RAID_FUNCTION_STEP);
  page.AddChoices(STR_RAID_FUNCTION_QUESTION, FUNCTIONS, State().function, [](uint8_t function) {
    State().function = function;
    ShowFunctionStep();
  });
  page.AddBackButton(ShowStorageStep);
  page.AddForwardButton(STR_WIZARD_NEXT, [] { ShowTypeStep(State().function == EASY_BACKUP ? RAID_1 : RAID_0); });
  page.Show();
}

void ShowVolumeInfo(size_t shown) {
  constexpr int LIST_WIDTH = 208;
  constexpr int LEFT = LIST_WIDTH + theme::MARGIN;
  constexpr int WIDTH = WizardPage::WIDTH - LEFT;
  const std::vector<RaidVolume> volumes = ListRaidVolumes();
  if (shown >= volumes.size()) return ShowStorageStep();

  WizardPage page = StepPage(STORAGE, STR_RAID_VOLUMES);
  MenuNode* shownButton = nullptr;
  int y = 0;
  for (size_t index = 0; index < volumes.size(); ++index, y += theme::BUTTON_HEIGHT + theme::GRID) {
    MenuNode& button = page.Add(WidgetType::Button, {0, y, LIST_WIDTH, theme::BUTTON_HEIGHT},
                                index == shown ? AttributeList(theme::PRIMARY_BUTTON) : theme::SECONDARY_BUTTON);
    button.SetText(volumes[index].name).OnClick([index] { ShowVolumeInfo(index); });
    if (index == shown) shownButton = &button;
  }
  page.Add(WidgetType::Text, {4, y, LIST_WIDTH - 4, 64}, theme::CAPTION).SetText(STR_RAID_VOLUMES_HINT);

  const RaidVolume& volume = volumes[shown];
  page.Add(WidgetType::Text, {LEFT, 0, WIDTH, 112}, TOP_TEXT)
      .SetText(Format(GetHiiString(STR_RAID_VOLUME_DETAILS), volume.name, volume.level, volume.size, volume.status));
  page.Add(WidgetType::Image, {LEFT, 112, WIDTH, 1}, theme::RULE);
  page.Add(WidgetType::Text, {LEFT, 120, WIDTH, 32}, NOTE_TITLE).SetText(STR_RAID_USED_DISKS);
  AddDisks(page, {LEFT, 152, WIDTH}, volume.disks);
  page.AddForwardButton(STR_OK, ShowStorageStep);
  page.Show(shownButton);
}

void ShowStorageStep() {
  constexpr int INFO_WIDTH = 240;
  const auto& disks = State().disks = ListFreeRaidDisks(State().port);
  const bool hasVolume = !ListRaidVolumes().empty();
  const bool enoughDisks = disks.size() >= DisksNeeded(RAID_0);

  WizardPage page = StepPage(STORAGE, STR_RAID_STORAGE_STEP);
  page.Add(WidgetType::Text, {0, 0, WizardPage::WIDTH, disks.empty() ? 160 : 88}, TOP_TEXT)
      .SetText(!disks.empty() ? STR_RAID_DISKS_FOUND
               : hasVolume    ? STR_RAID_ONLY_VOLUMES
                              : STR_RAID_NO_DISKS);
  AddDisks(page, {0, 88, WizardPage::WIDTH}, disks);
  page.Add(
          WidgetType::Button,
          {WizardPage::WIDTH - INFO_WIDTH, WizardPage::HEIGHT - theme::BUTTON_HEIGHT, INFO_WIDTH, theme::BUTTON_HEIGHT},
          theme::SECONDARY_BUTTON)
      .SetText(STR_RAID_VOLUME_INFO)
      .SetState(hasVolume ? WIDGET_NORMAL : WIDGET_GREYED)
      .OnClick([] { ShowVolumeInfo(0); });
  page.AddBackButton(ShowPortStep);
  MenuNode& next = page.AddForwardButton(STR_WIZARD_NEXT, ShowFunctionStep);
  next.SetState(enoughDisks ? WIDGET_NORMAL : WIDGET_GREYED);
  page.Show(enoughDisks ? &next : nullptr);
}

void ShowPortStep() {
  WizardPage page = StepPage(PORT, STR_RAID_PORT_STEP);
  page.AddChoices(STR_RAID_PORT_QUESTION, PORTS, State().port, [](uint8_t port) {
    State().port = static_cast<RaidPort>(port);
    ShowPortStep();
  });
  page.AddForwardButton(STR_WIZARD_NEXT, ShowStorageStep);
  page.Show();
}

EFI_STATUS WriteRaidFlag(uint8_t value) {
  return WriteNvram(RAID_FLAG, BoardVariableGuid, VARIABLE_NV_BS, BytesOf(value));
}

// The board makes the switch when it finds the flag at the next start.
void RaidWizardApply() {
  if (MessageBoxIds(STR_RAID, STR_RAID_ENABLE_CONFIRMATION, MESSAGE_BOX_YES_NO) != ANSWER_OK) return;
  if (!Composer().SaveAllSettings()) return;
  if (IsError(WriteRaidFlag(1))) {
    MessageBoxIds(STR_ERROR, STR_SAVE_FAILED);
  } else {
    QuitWizardWithReset();
  }
}

void ShowEnableStep() {
  WizardPage page = StepPage(ENABLE, STR_RAID_FROM_AHCI);
  page.AddPicture(Square(0, 16, 96), PICTURE_WIZARD_MIRROR);
  page.Add(WidgetType::Text, {120, 16, WizardPage::WIDTH - 120, 96}, theme::HEADING).SetText(STR_RAID_ENABLE_QUESTION);
  page.Add(WidgetType::Text, {0, 152, WizardPage::WIDTH, 32}, NOTE_TITLE).SetText(STR_RAID_NOTE);
  page.Add(WidgetType::Text, {0, 184, WizardPage::WIDTH, 160}, TOP_TEXT).SetText(STR_RAID_ENABLE_NOTE);
  page.AddForwardButton(STR_YES, RaidWizardApply);
  page.Show();
}

}  // namespace

void ShowRaidBranch() { IsRaidDriverPresent() ? ShowPortStep() : ShowEnableStep(); }

bool TakeWizardRaidFlag() {
  if (ReadNvramValue<uint8_t>(RAID_FLAG, BoardVariableGuid).value_or(0) == 0) return false;
  WriteRaidFlag(0);
  return true;
}
