// A seeded user who presses and clicks anything. After every event the screen and the settings must still make sense:
// findings show as failed checks and sanitizer reports, and a hang as a time-out.
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "engine/fixtures/ifr_builder.h"
#include "engine/hii/hii_strings.h"
#include "engine/support/nvram.h"
#include "engine/variables/legacy_order.h"
#include "faults/fault_rig.h"
#include "faults/setup_invariants.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "sandbox/host/text.h"
#include "stand_ins/legacy_bios.h"

namespace {

using namespace sandbox::key;

constexpr uint64_t EVENTS_PER_SEED = 1000;
constexpr uint16_t MAX_STRING_ID = 0x1000;  // above the driver's own strings
// Keys that move about stand several times, so that the user gets deep into the pages.
constexpr sandbox::Key KEYS[] = {UP,          UP,     DOWN,  DOWN,  DOWN,  DOWN, LEFT, RIGHT,   RIGHT,     TAB,  TAB,
                                 TAB.Shift(), ENTER,  ENTER, ENTER, ENTER, ESC,  ESC,  PAGE_UP, PAGE_DOWN, HOME, END,
                                 BACKSPACE,   DELETE, SPACE, u'+',  u'-',  u'0', u'7', u'a',    u'e',      u'\\'};
constexpr sandbox::Key FUNCTION_KEYS[] = {F1, F2, F2.Control(), F3, F4, F5, F6, F7, F7, F8, F9, F10, F11, F12};

class RandomUser : public FaultRig {
 protected:
  // A legacy drive too, so that the user can reach the legacy pages.
  RandomUser() {
    using sandbox::LegacyBios;
    const ifr::Ifr path = LegacyBios::OptionPath(BBS_HARD_DISK);
    machine.Nvram().Set(u"Boot0009", EFI_GLOBAL_VARIABLE,
                        ifr::Pack(ifr::u32(LOAD_OPTION_ACTIVE), ifr::u16(path.size()), u"Legacy", path));
    machine.Nvram().Set(u"LegacyDevOrder", LegacyDevOrderGuid, LegacyBios::Order({{BBS_HARD_DISK, {0}}}));
  }

  // As OpenSetup, but with the legacy BIOS, which a restart takes away.
  void PowerOnIntoSetup() {
    if (std::exchange(poweredOn_, true)) machine.Restart();
    machine.InstallBoard();
    legacyBios_ = std::make_unique<sandbox::LegacyBios>(machine);
    legacyBios_->AddDevice(BBS_HARD_DISK, "Legacy drive");
    machine.PowerOn();
    machine.Press(DELETE);
    ASSERT_TRUE(machine.RunUntil([] { return ShownPage() != nullptr; }, 10'000)) << "setup did not open";
    Settle();
    if (!invariantsNoted_) invariants_.NoteStartingValues();
    invariantsNoted_ = true;
  }

  // Once what the event started has come to rest.
  void CheckInvariants(uint64_t seed, uint64_t event) {
    Settle();
    if (!machine.Running() || !IsSetupOpen()) return;
    for (const std::string& finding : invariants_.Check(machine.Screen().Pixels(), tabbed_)) {
      ADD_FAILURE() << "seed " << seed << ", event " << event << " (" << lastAction_ << "): " << finding;
    }
  }

  void Act() {
    const int x = Below(1024), y = Below(768);
    const int kind = Below(100);
    const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
    tabbed_ = false;
    if (kind < 70) {
      const sandbox::Key key =
          kind < 66 ? KEYS[Below(std::size(KEYS))] : FUNCTION_KEYS[Below(std::size(FUNCTION_KEYS))];
      lastAction_ = "key " + std::to_string(key.scanCode) + "/" + std::to_string(static_cast<int>(key.character));
      if (key.shiftState) lastAction_ += " with modifiers " + std::to_string(key.shiftState);
      // Shift+Tab moves no focus in the graphical pages.
      tabbed_ = key.character == TAB.character && key.scanCode == TAB.scanCode && key.shiftState == TAB.shiftState;
      return machine.Press(key);
    }
    if (kind < 88) {
      lastAction_ = "click" + at;
      return machine.Click(x, y, kind == 70 ? sandbox::Button::RIGHT : sandbox::Button::LEFT);
    }
    if (kind < 93) {
      lastAction_ = "move" + at;
      return machine.MoveTo(x, y);
    }
    if (kind < 97) {
      lastAction_ = "wheel";
      return machine.Wheel(Below(2) ? 2 : -2);
    }
    if (kind < 99) {
      lastAction_ = "drag" + at;
      return machine.Drag(x, y, Below(1024), Below(768), 40);
    }
    lastAction_ = "long press" + at;
    machine.Click(x, y);
    machine.RunFor(1100);
  }

  // The settings stay as the user left them, but for those that would keep this user out.
  void ComeBack() {
    machine.Nvram().Delete(u"QELOVMSetup", Guid("C811FA38-42C8-4579-A9BB-60E94EDDFB34"));
    machine.Nvram().Delete(u"SetupTimeout", SetupVariableGuid);
    PowerOnIntoSetup();
  }

  // Names the screen in English: by its form in Advanced Mode, elsewhere by its first fixed text, which is mostly its
  // title.
  void NoteScreen() {
    if (!machine.Running()) return;
    const PageRecord* form = IsAdvancedPageShown() ? CurrentSetupPage() : nullptr;
    if (ShownPage() == lastScreen_ && form == lastForm_) return;
    lastScreen_ = ShownPage();
    lastForm_ = form;
    if (form) {
      reached_.insert("form " + sandbox::ToUtf8(GetHiiString(form->hiiHandle, form->titleId, "en-US")));
      return;
    }
    if (const auto texts = Texts(); !texts.empty()) reached_.insert(InEnglish(texts.front()));
  }

  // The driver's own string with that text in the current language, in English; else the text in quotes.
  std::string InEnglish(const std::u16string& text) {
    if (language_ != CurrentLanguage()) {
      language_ = CurrentLanguage();
      ids_.clear();
      for (uint16_t id = 1; id < MAX_STRING_ID; ++id) ids_.emplace(GetHiiString(id), id);
    }
    const auto found = ids_.find(text);
    return found == ids_.end() ? "\"" + sandbox::ToUtf8(text) + "\""
                               : sandbox::ToUtf8(GetHiiString(OWN_HII_PACKAGE, found->second, "en-US"));
  }

  // Shown with --verbose, to tell which screens a run covered.
  void ReportScreens(uint64_t seed) {
    for (const std::string& name : reached_) {
      std::printf("seed %llu reached: %s\n", static_cast<unsigned long long>(seed), name.c_str());
    }
  }

  int Below(size_t limit) { return static_cast<int>(random() % limit); }

  std::mt19937 random;
  bool poweredOn_ = false;
  SetupInvariants invariants_;
  bool invariantsNoted_ = false;
  std::string lastAction_;
  bool tabbed_ = false;
  std::unique_ptr<sandbox::LegacyBios> legacyBios_;
  const MenuNode* lastScreen_ = nullptr;
  const PageRecord* lastForm_ = nullptr;
  std::set<std::string> reached_;
  std::string language_;
  std::map<std::u16string, uint16_t> ids_;
};

TEST_F(RandomUser, FindsNothing) {
  const uint64_t first = NumberFromEnvironment("SETUPFRONT_FIRST_SEED", 1);
  const uint64_t seeds = NumberFromEnvironment("SETUPFRONT_SEEDS", 1);
  PowerOnIntoSetup();
  for (uint64_t seed = first; seed < first + seeds; ++seed) {
    Try("seed " + std::to_string(seed), [&] {
      random.seed(seed);
      for (uint64_t event = 0; event < EVENTS_PER_SEED && !HasFatalFailure(); ++event) {
        if (!machine.Running() || !IsSetupOpen()) ComeBack();
        Act();
        CheckInvariants(seed, event);
        NoteScreen();
      }
      ReportScreens(seed);
    });
  }
}

}  // namespace
