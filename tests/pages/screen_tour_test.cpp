// A tour of the screens in every language and screen size: each text must have its glyphs and fit its place.
// Every stop must look as its reference picture in tests/pages/reference. With SETUPFRONT_SCREENSHOTS set, every stop
// leaves a picture; tools/make_screenshots.sh makes the guide's from them.
#include <cstdlib>
#include <functional>

#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "gui/text/font_table.h"
#include "gui/text/label.h"
#include "pages/actions/change_pages.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/advanced/setup_pages.h"
#include "pages/boot_order/boot_menu.h"
#include "pages/boot_order/boot_order_page.h"
#include "pages/date_time/date_time_dialog.h"
#include "pages/flash_utility.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/secure_erase/secure_erase.h"
#include "pages/setup_rig.h"
#include "pages/start/start_page.h"
#include "platform/firmware.h"
#include "platform/uefi/runtime_services.h"
#include "platform/uefi/setup_services.h"
#include "sandbox/host/text.h"

namespace {

using namespace sandbox::key;

struct Setting {
  std::string language;
  sandbox::Resolution mode = {1024, 768};

  std::string Name() const { return language.substr(0, 2) + language.substr(3) + "_" + std::to_string(mode.height); }
};

constexpr char REFERENCES[] = SOURCE_ROOT "/tests/pages/reference/";

// The gap below the last line may be cut off.
constexpr int LINE_GAP = 5;

bool HasGlyph(char16_t character) {
  return character < u' ' || kit::TypefaceForCharacter(*FindGuiTypeface(), character).HasCharacter(character);
}

// Chinese, Japanese and Korean may break anywhere.
bool IsInWord(char16_t character) { return character > u' ' && character < 0x2000; }

void CheckLabel(const CLabel& label) {
  const TextLayout& layout = label.GetTextLayout();
  const std::string text = sandbox::ToUtf8(label.GetText());
  EXPECT_TRUE(std::ranges::all_of(label.GetText(), HasGlyph)) << "a glyph is missing in: " << text;
  if (layout.lines.empty()) return;  // Not painted: it is scrolled away.
  const int room = std::min(label.GetElement()->GetHeight(), label.GetElement()->GetParent()->GetHeight());
  const float lineHeight = layout.paint.textSize * layout.spacingFactor + layout.spacingExtra;
  const bool oneLine = layout.wrapMode == WrapMode::OneLineAtWords || layout.wrapMode == WrapMode::OneLineAtCharacters;
  const float limit = oneLine ? lineHeight + LINE_GAP : std::max<float>(room, lineHeight) + LINE_GAP;
  EXPECT_LE(MeasureLayoutHeight(layout), limit) << "clipped: " << text;
  for (const TextLine& line : layout.lines) {
    const std::u16string& shown = layout.displayText;
    const bool inWord =
        line.end > 0 && line.end < shown.size() && IsInWord(shown[line.end - 1]) && IsInWord(shown[line.end]);
    EXPECT_FALSE(inWord) << "a word is broken in: " << text;
  }
}

void CheckLabels(CElement* element) {
  if (!element->IsVisible()) return;
  if (const auto* label = ControlOf<CLabel>(element)) CheckLabel(*label);
  for (CElement* child : element->Children()) CheckLabels(child);
}

// The page is all that the tour needs of a profile.
UserProfileResult EFIAPI RefuseProfiles(UserProfileMode, uint64_t*, void**) { return UserProfileResult::Damaged; }
void OpenUserProfiles() { LocateProtocol<SetupServicesProtocol>()->LaunchUserProfile(RefuseProfiles); }

class ScreenTour : public testing::TestWithParam<Setting> {
 protected:
  ScreenTour() : rig(GetParam().mode) {
    const std::string& code = GetParam().language;
    rig.machine.Nvram().Set(u"PlatformLang", EFI_GLOBAL_VARIABLE,
                            sandbox::Bytes(code.c_str(), code.c_str() + code.size() + 1));
    for (const auto bus : {sandbox::Bus::USB, sandbox::Bus::NVME, sandbox::Bus::SATA}) {
      rig.machine.AddDrive(bus).Write(u"\\EFI\\BOOT\\BOOTX64.EFI", rig.machine.AddProgram("system"));
    }
    rig.OpenSetup();
  }

  void Look(const std::string& screen) {
    SCOPED_TRACE(screen);
    rig.machine.MoveTo(GetParam().mode.width / 2, 24);
    rig.Settle();
    CheckLabels(ShownPage()->Element());
    const std::string name = "tour_" + GetParam().Name() + "_" + screen;
    rig.Settle();
    if (std::getenv("SETUPFRONT_SCREENSHOTS")) rig.machine.Screen().Screenshot(name);
    EXPECT_EQ(rig.machine.Screen().CompareWith(REFERENCES + name + ".png", name), "");
  }

  // Opens a screen from Advanced Mode, looks at it and comes back.
  void Visit(const std::string& screen, const std::function<void()>& open) {
    open();
    rig.Settle();
    ASSERT_FALSE(IsAdvancedPageShown()) << screen << " did not open";
    Look(screen);
    rig.Press(screen == "zy_mode" ? F7 : ESC);
    if (!IsAdvancedPageShown()) rig.OpenSetup();
  }

  SetupRig rig;
};

TEST_P(ScreenTour, TextsHaveTheirGlyphsAndFit) {
  const std::pair<const char*, uint16_t> tabs[] = {{"tuning", FORM_TUNING},   {"advanced", FORM_ADVANCED},
                                                   {"monitor", FORM_MONITOR}, {"boot", FORM_BOOT},
                                                   {"tool", FORM_TOOL},       {"exit", FORM_EXIT}};
  ASSERT_EQ(CurrentLanguage(), GetParam().language);
  Look("main");
  for (const auto& [screen, form] : tabs) {
    rig.machine.Start([form = form] { FocusTab(form); });
    Look(screen);
  }

  rig.machine.Start([] { FocusTab(FORM_MAIN); });

  const std::pair<const char*, sandbox::Key> keys[] = {{"help", F1},     {"favorites", F3}, {"led", F4},
                                                       {"defaults", F5}, {"fan", F6},       {"zy_mode", F7},
                                                       {"search", F9},   {"save", F10},     {"wizard", F11}};
  for (const auto& [screen, key] : keys) Visit(screen, [this, key = key] { rig.Press(key); });

  const std::pair<const char*, std::function<void()>> tools[] = {{"clock", OpenDateTimeDialog},
                                                                 {"last_modified", OpenLastModifiedPage},
                                                                 {"erase", OnSecureEraseAction},
                                                                 {"flash", EnterZyFlash}};
  for (const auto& [screen, open] : tools) Visit(screen, [this, open = open] { rig.machine.Start(open); });

  const std::pair<const char*, void (*)()> bootPages[] = {{"start", ShowStartPage},
                                                          {"boot_order", [] { OpenBootOrderPage(ShowStartPage); }},
                                                          {"bbs", [] { OpenBbsMenuPage(ShowStartPage); }},
                                                          {"profile", OpenUserProfiles}};
  for (const auto& [screen, open] : bootPages) Visit(screen, [this, open = open] { rig.machine.Start(open); });
  Visit("boot_menu", [this] {
    rig.Press(F7);
    rig.Press(F8);
  });
  Visit("keyboard", [this] {
    rig.machine.Start(OpenUserProfiles);
    rig.Press(F2);
    const CElement* field = nullptr;
    ShownPage()->ForEach([&field](const MenuNode& node) {
      if (node.type == WidgetType::EditBox) field = node.Element();
    });
    ASSERT_TRUE(field);
    rig.Click(field);
  });
  Visit("boot_popup", [this] {
    rig.machine.PowerCycle();
    rig.machine.Press(F8);
    rig.machine.RunFor(2000);
  });

  for (uint16_t index = 0; index < GetPageCount(); ++index) {
    if (GetPageByIndex(index)->formId <= FORM_MAIN) continue;
    SCOPED_TRACE(GetPageByIndex(index)->formId);
    rig.machine.Start([index] { ShowAdvancedPageById(index); });
    for (const sandbox::Key key : {HOME, PAGE_DOWN, END}) {
      rig.Press(key);
      CheckLabels(ShownPage()->Element());
    }
  }
}

const Setting SETTINGS[] = {{"en-US"},
                            {"fr-FR"},
                            {"de-DE"},
                            {"es-ES"},
                            {"ru-RU"},
                            {"ja-JP"},
                            {"ko-KR"},
                            {"zh-CN"},
                            {"zh-TW"},
                            {"de-DE", {1024, 600}},
                            {"ru-RU", {1920, 1080}}};
INSTANTIATE_TEST_SUITE_P(In, ScreenTour, testing::ValuesIn(SETTINGS),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
