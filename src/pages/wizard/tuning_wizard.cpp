#include "pages/wizard/tuning_wizard.h"

#include "engine/hii/hii_strings.h"
#include "engine/support/print.h"
#include "gui/widgets/busy_spinner/busy_spinner.h"
#include "pages/cached_settings.h"
#include "pages/dialogs/message_box.h"
#include "pages/menu/setup_composer.h"
#include "pages/menu/tool_tips.h"
#include "pages/run_state.h"
#include "pages/system_info/summary_reading.h"
#include "pages/theme.h"
#include "pages/wizard/raid_wizard.h"
#include "pages/wizard/wizard_page.h"
#include "pictures/wizard.h"
#include "platform/firmware.h"
#include "platform/scope_exit.h"
#include "platform/uefi/tuning_estimate.h"
#include "strings/wizard.h"
#include "strings/zy_mode.h"

namespace {

enum Step : size_t { CONFIGURATION, SCENARIO, COOLING, ESTIMATE };
constexpr uint16_t STEP_NAMES[] = {STR_WIZARD_CONFIGURATION, STR_WIZARD_SCENARIO, STR_WIZARD_COOLING_STEP,
                                   STR_WIZARD_ESTIMATE_STEP};

constexpr WizardChoice SCENARIOS[] = {
    {STR_WIZARD_DAILY, PICTURE_WIZARD_DAILY, SCENARIO_DAILY},
    {STR_WIZARD_GAMING, PICTURE_WIZARD_GAMING, SCENARIO_GAMING},
};
constexpr WizardChoice COOLERS[] = {
    {STR_WIZARD_BOX_COOLER, PICTURE_WIZARD_BOX_COOLER, COOLER_BOX},
    {STR_WIZARD_TOWER_COOLER, PICTURE_WIZARD_TOWER_COOLER, COOLER_TOWER},
    {STR_WIZARD_WATER_COOLER, PICTURE_WIZARD_WATER_COOLER, COOLER_WATER},
    {STR_WIZARD_NOT_SURE, PICTURE_WIZARD_NOT_SURE, COOLER_UNKNOWN},
};

constexpr uint64_t DETECTION_TICKS = 24;
constexpr int PICTURE_SIZE = 96;
constexpr int TEXT_LEFT = PICTURE_SIZE + 3 * theme::GRID;
constexpr int TEXT_WIDTH = WizardPage::WIDTH - TEXT_LEFT;
constexpr auto SUMMARY = Extend(theme::HEADING, {{ATTR_TEXT_VALIGN, ALIGN_START}});
constexpr auto GAIN = Extend(SUMMARY, {{ATTR_FONT_SIZE, 40}, {ATTR_TEXT_COLOR, theme::ACCENT_TEXT}});
constexpr auto WARNING = Extend(theme::TEXT, {{ATTR_TEXT_COLOR, theme::MUTED_TEXT}});

struct WizardState {
  WizardBranch opensOn = WizardBranch::Overclocking;
  uint8_t scenario = SCENARIO_NONE;
  uint8_t cooler = COOLER_BOX;
  bool detectionShown = false;
};

WizardState& State() { return RunState<WizardState>(); }

WizardPage StepPage(Step step, uint16_t titleId) { return {WizardBranch::Overclocking, STEP_NAMES, step, titleId}; }

MutableByteSpan FindSetup() { return FindCachedSettings(u"Setup", SETUP_TUNING_COOLER + 1); }

void ApplyTuning() {
  if (MessageBoxIds(STR_WIZARD_NOTICE, STR_WIZARD_APPLY_QUESTION, MESSAGE_BOX_YES_NO) != ANSWER_OK) {
    return CloseWizard();
  }
  const MutableByteSpan setup = FindSetup();
  if (setup.empty()) return;
  setup[SETUP_TUNING_SCENARIO] = State().scenario;
  setup[SETUP_TUNING_COOLER] = State().cooler;
  const auto* tuning = LocateProtocol<TuningEstimateProtocol>();
  if (!tuning) return;
  tuning->Apply();
  if (Composer().SaveAllSettings()) QuitWizardWithReset();
}

std::u16string EstimateGain(TunedPart part) {
  const MutableByteSpan setup = FindSetup();
  const auto* tuning = LocateProtocol<TuningEstimateProtocol>();
  if (setup.empty() || !tuning) return GetHiiString(STR_ZY_NO_READING);
  const ScopedValue scenario(setup[SETUP_TUNING_SCENARIO], State().scenario);
  const ScopedValue cooler(setup[SETUP_TUNING_COOLER], State().cooler);
  return Format(GetHiiString(STR_WIZARD_GAIN), tuning->GetGain(part));
}

void AddGain(WizardPage& page, int y, TunedPart part, uint16_t nameId, uint16_t pictureId) {
  page.AddPicture(Square(0, y, PICTURE_SIZE), pictureId);
  page.Add(WidgetType::Text, {TEXT_LEFT, y + 8, TEXT_WIDTH, 32}, theme::TEXT).SetText(nameId);
  page.Add(WidgetType::Text, {TEXT_LEFT, y + 40, TEXT_WIDTH, 56}, GAIN).SetText(EstimateGain(part));
}

void ShowCoolingStep();

void ShowEstimateStep() {
  WizardPage page = StepPage(ESTIMATE, STR_WIZARD_ESTIMATE);
  AddGain(page, 16, TUNED_PROCESSOR, STR_WIZARD_CPU_PERFORMANCE, PICTURE_WIZARD_PROCESSOR);
  AddGain(page, 152, TUNED_MEMORY, STR_WIZARD_DRAM_PERFORMANCE, PICTURE_WIZARD_MEMORY);
  page.Add(WidgetType::Text, {0, WizardPage::HEIGHT - 104, WizardPage::WIDTH, 104}, WARNING)
      .SetText(STR_WIZARD_ESTIMATE_WARNING);
  page.AddBackButton(ShowCoolingStep);
  page.Show(&page.AddForwardButton(STR_WIZARD_NEXT, ApplyTuning));
}

void ShowScenarioStep() {
  WizardPage page = StepPage(SCENARIO, STR_WIZARD_SCENARIO);
  page.AddChoices(STR_WIZARD_SCENARIO_QUESTION, SCENARIOS, State().scenario, [](uint8_t scenario) {
    State().scenario = scenario;
    ShowScenarioStep();
  });
  page.AddForwardButton(STR_WIZARD_NEXT, ShowCoolingStep);
  page.Show();
}

void ShowCoolingStep() {
  WizardPage page = StepPage(COOLING, STR_WIZARD_COOLING);
  page.AddChoices(STR_WIZARD_COOLING_QUESTION, COOLERS, State().cooler, [](uint8_t cooler) {
    State().cooler = cooler;
    ShowCoolingStep();
  });
  page.AddBackButton(ShowScenarioStep);
  page.AddForwardButton(STR_WIZARD_NEXT, ShowEstimateStep);
  page.Show();
}

void AddSummary(WizardPage& page) {
  const auto addPart = [&page](int y, uint16_t pictureId, std::u16string_view text) {
    page.AddPicture(Square(0, y, PICTURE_SIZE), pictureId);
    page.Add(WidgetType::Text, {TEXT_LEFT, y + 16, TEXT_WIDTH, 168}, SUMMARY).SetText(text);
  };
  addPart(0, PICTURE_WIZARD_PROCESSOR,
          Format(GetHiiString(STR_WIZARD_CPU_SUMMARY), ReadSummary(SUMMARY_CPU_SPEED), ReadSummary(SUMMARY_CPU_RATIO),
                 ReadSummary(SUMMARY_REFERENCE_CLOCK), ReadSummary(SUMMARY_CPU_TEMPERATURE)));
  // The line is labelled as the memory's frequency, so it takes the speed alone and not the size with it.
  addPart(192, PICTURE_WIZARD_MEMORY, Format(GetHiiString(STR_WIZARD_DRAM_SUMMARY), ReadSummary(SUMMARY_MEMORY_SPEED)));
}

// The spinner's parent covers the summary, and goes when the time is up.
void StartWizardDetection(MenuNode& node) {
  auto* spinner = node.WidgetAs<CBusySpinner>();
  spinner->SetRotatingImageId(PICTURE_SPINNER_RING);
  spinner->SetTickHandler([&cover = *node.parent](uint64_t ticks) {
    if (ticks >= DETECTION_TICKS) cover.parent->RemoveChildNode(cover);
  });
  spinner->RunSpinner(true);
}

}  // namespace

void ShowOverclockingBranch() {
  WizardPage page = StepPage(CONFIGURATION, STR_WIZARD_CONFIGURATION);
  AddSummary(page);
  page.AddForwardButton(STR_WIZARD_NEXT, ShowScenarioStep);
  if (std::exchange(State().detectionShown, true)) return page.Show();

  MenuNode& cover = page.Add(WidgetType::Page, {0, 0, WizardPage::WIDTH, WizardPage::HEIGHT}, theme::PANEL_GROUND);
  MenuNode& spinner =
      cover.Add(WidgetType::BusySpinner, Square((WizardPage::WIDTH - PICTURE_SIZE) / 2, 144, PICTURE_SIZE));
  page.Show();
  StartWizardDetection(spinner);
}

void OpenTuningWizard() { State().opensOn == WizardBranch::Raid ? ShowRaidBranch() : ShowOverclockingBranch(); }

void AttachTuningWizard(MenuNode& button) {
  AttachToolTip(button, STR_WIZARD_TIP);
  button.OnClick(OpenTuningWizard);
}

void ResumeTuningWizard() {
  if (!TakeWizardRaidFlag()) return;
  State().opensOn = WizardBranch::Raid;
  OpenTuningWizard();
}
