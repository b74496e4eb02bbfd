#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/support/strings.h"
#include "pages/actions/exit_action_table.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/setup_rig.h"
#include "pages/zy/zy_mode.h"
#include "platform/uefi/runtime_services.h"

namespace {

using namespace sandbox::key;

TEST(LanguagePopup, ChoosesALanguageThatADiscardTakesBackUnlessItWasSaved) {
  SetupRig rig;
  rig.OpenSetup();
  rig.OpenTab(u"Exit");  // Main has a language question too
  const std::string first = CurrentLanguage();
  const auto open = [&] { rig.Click(Languages().table[*FindLanguage(CurrentLanguage())].name); };

  open();
  rig.Screenshot("language_popup");
  rig.Press(DOWN);
  rig.Press(ESC);
  open();
  rig.machine.Click(900, 600);
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_EQ(CurrentLanguage(), first);

  for (const bool saved : {false, true}) {
    open();
    rig.Press(HOME);
    rig.Press(DOWN, 2);
    rig.Press(ENTER);
    EXPECT_EQ(CurrentLanguage(), Languages().table[2].code);
    if (saved) {
      rig.machine.Run(OnSaveValuesAction);
      rig.Press(HOME);
      rig.Press(ENTER);
    }
    rig.Press(F2);
    rig.Press(HOME);
    rig.Press(ENTER);
    EXPECT_EQ(CurrentLanguage(), saved ? Languages().table[2].code : first);
  }
  EXPECT_EQ(AsciiFromBytes(*rig.machine.Nvram().Get(u"PlatformLang", EFI_GLOBAL_VARIABLE)), "de-DE");
}

TEST(LanguagePopup, AChosenLanguageGivesTheFocusBackToThePage) {
  SetupRig rig;
  rig.OpenSetup();
  const auto focusedPlace = [] { return GetApplication().GetFocusItem(FOCUS_CURRENT)->GetScreenRect(); };
  const auto chooseTheNext = [&] {
    rig.Click(Languages().table[*FindLanguage(CurrentLanguage())].name);
    rig.Press(DOWN);
    rig.Press(ENTER);
  };

  rig.Press(F7);
  ASSERT_TRUE(IsZyPageShown());
  EXPECT_EQ(rig.FocusedText(), u"Normal") << "the page opens on its profile";
  const kit::IntRect profile = focusedPlace();
  chooseTheNext();
  EXPECT_EQ(focusedPlace(), profile);

  rig.Press(F7);
  ASSERT_TRUE(IsAdvancedPageShown());
  const kit::IntRect row = focusedPlace();
  chooseTheNext();
  EXPECT_EQ(focusedPlace(), row);
}

}  // namespace
