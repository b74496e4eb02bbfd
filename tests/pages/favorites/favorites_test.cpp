/*
 * Checks the list of favourite questions in its three forms: the rows of the My Favorites tab, the
 * page opened by F3 where the list is edited, and the MyFav variable. Edits change the list in
 * memory at once and reach the variable only when the setup is saved, so SaveAndReturn saves and
 * starts again to see what survives. Several tests change question tables, page flags or the
 * language between two openings, because the F3 page is kept and must catch up when it is shown.
 * Each test opens the setup itself, which lets some prepare variables first.
 */
#include "engine/hii/hii_strings.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/favorites/favorite_list.h"
#include "pages/menu/page_lookup.h"
#include "pages/rows/question_values.h"
#include "pages/setup_rig.h"

namespace {

using namespace sandbox::key;
using Prompts = std::vector<std::u16string>;

constexpr char16_t BCLK[] = u"BCLK Frequency (MHz)";
constexpr char16_t TUNER[] = u"Overclock Tuner";
constexpr char16_t CORE_VOLTAGE[] = u"CPU Core Voltage";
constexpr char16_t DRAM_VOLTAGE[] = u"DRAM Voltage (mV)";

class FavoritesTest : public testing::Test, public SetupRig {
 protected:
  // Reads the list in memory, in its own order, whether or not a page shows it.
  static Prompts Listed() {
    Prompts prompts;
    for (const QuestionRecord* question : FavoriteQuestions()) prompts.push_back(GetQuestionPrompt(*question));
    return prompts;
  }

  // Searches the Tuning form alone, not its sub-pages, and compares prompts in the current
  // language. With English prompts it must be called while English is set.
  static QuestionRecord& TuningQuestion(std::u16string_view prompt) {
    const auto& questions = FindPageByFormId(FORM_TUNING)->questions;
    const auto found =
        std::ranges::find(questions, prompt, [](const QuestionRecord* each) { return GetQuestionPrompt(*each); });
    EXPECT_NE(found, questions.end());
    return **found;
  }

  // Without moving the pointer.
  std::vector<uint32_t> Pixels() {
    Settle();
    const std::span<const uint32_t> pixels = machine.Screen().Pixels();
    return {pixels.begin(), pixels.end()};
  }

  // Empty when the variable does not exist, which the tests tell apart from a variable with
  // content.
  std::optional<sandbox::Bytes> Stored() { return machine.Nvram().Get(u"MyFav", BoardVariableGuid); }

  void SaveAndReturn() {
    Press(F10);
    Press(ENTER);
    // A successful save ends with the machine stopped; the failed save further down is recognised
    // by its still running. After OpenSetup the list has to come from the variables.
    ASSERT_TRUE(machine.Stopped());
    OpenSetup();
  }

  // The plus or the cross at the end of the row that shows this text.
  void ClickRowEnd(std::u16string_view text) {
    const CElement* label = Find(text);
    ASSERT_TRUE(label);
    // The row is the label's parent, and the target lies 10 pixels inside its right edge at the
    // height of the label's middle.
    const kit::IntRect row = label->GetParent()->GetScreenRect();
    const int y = label->GetAbsoluteY() + label->GetHeight() / 2;
    machine.MoveTo(row.right - 10, y);
    Screenshot("favorites_hover");
    machine.Click(row.right - 10, y);
    Settle();
  }
};

TEST_F(FavoritesTest, TheTabStartsWithTheDefaultsAsRowsThatWork) {
  OpenSetup();
  EXPECT_EQ(Listed(), (Prompts{TUNER, CORE_VOLTAGE, DRAM_VOLTAGE, u"CPU Configuration",
                               u"Onboard Devices Configuration", u"SATA Controller", u"SATA Mode", u"Fast Boot",
                               u"Boot Configuration", u"CSM (Compatibility Support Module)"}));
  OpenTab(u"My Favorites");
  Screenshot("favorites_tab");
  EnterNumber(DRAM_VOLTAGE, u"1350");
  Activate(u"CPU Configuration");
  EXPECT_TRUE(Find(u"My Favorites\\CPU Configuration"));
  Press(ESC);
  // Escape from a sub-page entered through a favourite goes back to the favourites, not to the
  // page the sub-page belongs to.
  EXPECT_EQ(CurrentSetupPage()->formId, FORM_FAVORITES);
  OpenTab(u"Tuning");
  // The value was entered on the favourites tab; seeing it under Tuning shows that both rows work
  // on the same question.
  EXPECT_EQ(ValueOf(DRAM_VOLTAGE), u"1350");
}

TEST_F(FavoritesTest, KeysAloneAddRemoveAndSave) {
  OpenSetup();
  Press(LEFT);
  Press(F3);
  Screenshot("favorites");
  Press(LEFT);
  Activate(u"Tuning");
  Activate(BCLK);
  Press(ENTER);
  EXPECT_EQ(FocusedText(), BCLK);
  Screenshot("favorites_added");
  Press(TAB);
  Focus(CORE_VOLTAGE);
  Press(DELETE);
  // The focus passes to the row that followed the deleted one: in the default order the DRAM
  // voltage comes right after the core voltage.
  EXPECT_EQ(FocusedText(), DRAM_VOLTAGE);
  Screenshot("favorites_removed");
  Press(ESC);
  EXPECT_TRUE(Find(BCLK) && !Find(CORE_VOLTAGE));
  // Leaving the page keeps the edits in memory only; nothing is written before the save.
  EXPECT_FALSE(Stored());

  const Prompts edited = Listed();
  // BCLK was activated and then given another Enter, and together these must leave exactly one
  // entry.
  EXPECT_EQ(std::ranges::count(edited, BCLK), 1);
  SaveAndReturn();
  EXPECT_EQ(Listed(), edited);
  const sandbox::Variable* stored = machine.Nvram().Find(u"MyFav", BoardVariableGuid);
  // In UEFI terms 7 is non-volatile (1), boot service access (2) and runtime access (4).
  EXPECT_EQ(stored->attributes, 7u);
  // Each favourite takes three 16-bit values, the last being the form's id. Ten defaults, one
  // added and one removed make ten entries, or 60 bytes.
  ASSERT_EQ(stored->data.size(), 6 * edited.size());
  const uint16_t first[] = {FavoriteQuestions()[0]->questionId, 1128, FORM_TUNING};
  EXPECT_EQ(std::memcmp(stored->data.data(), first, sizeof(first)), 0);
}

TEST_F(FavoritesTest, PointerAloneOpensTheTreeAddsAndRemoves) {
  OpenSetup();
  Click(u"MyFavorite(F3)");
  Click(u"Delete All");
  Click(u"Tuning");
  // Command Rate lies on a sub-page, so the tree shows it only once expanded.
  EXPECT_FALSE(Find(u"Command Rate"));
  Click(u"expand all");
  Screenshot("favorites_expanded");
  ClickRowEnd(u"Command Rate");
  ClickRowEnd(BCLK);
  // Once collapsed, the tree no longer shows Command Rate, so the second click on that text can
  // only reach its row in the list.
  Click(u"collapse all");
  EXPECT_EQ(Listed(), (Prompts{u"Command Rate", BCLK}));
  ClickRowEnd(BCLK);
  ClickRowEnd(u"Command Rate");
  EXPECT_EQ(Listed(), Prompts{});
  // Removing the last row must not leave the page without a focus, or the keys would have nothing
  // to act on.
  EXPECT_EQ(FocusedText().empty(), false);
  Click(u"Exit (ESC)");
  EXPECT_TRUE(IsAdvancedPageShown());
}

// The page is kept from one opening to the next. What a visit changed is gone at the next opening, which looks and acts
// as a page that the change of language made anew.
TEST_F(FavoritesTest, OpensAgainAsANewPageWould) {
  OpenSetup();
  // Long enough to scroll while collapsed.
  for (int copy = 0; copy < 30; ++copy) {
    CurrentTables().AddQuestion(*FindPageByFormId(FORM_TUNING), TuningQuestion(u"Performance Bias"));
  }
  Press(F3);
  // Another page's tree scrolled and expanded, a favourite removed and more added than the list shows at once, the
  // focus in the list, and the pointer left on a page button.
  Click(u"Tuning");
  Press(PAGE_DOWN);
  Click(u"expand all");
  // SATA Mode is one of the defaults, so this click takes it out, while the four prompts below are
  // added: 10 - 1 + 4 = 13 entries.
  ClickRowEnd(u"SATA Mode");
  for (const char16_t* prompt : {BCLK, u"Memory Frequency", u"Automatic Tuning", u"Power Saving Mode"}) {
    ClickRowEnd(prompt);
  }
  Press(PAGE_DOWN);
  Press(TAB);
  const CElement* boot = Find(u"Boot");
  ASSERT_TRUE(boot);
  const kit::IntRect button = boot->GetScreenRect();
  const int x = button.left + button.Width() / 2, y = button.top + button.Height() / 2;
  machine.MoveTo(x, y);
  Press(ESC);

  Press(F3);
  // What the kept page shows and does is recorded first, as the measure for the page built anew
  // further down.
  const std::u16string keptFocus = FocusedText();
  const std::vector<uint32_t> kept = Pixels();
  Click(u"Tuning");
  const std::vector<uint32_t> keptTuning = Pixels();
  ClickRowEnd(u"CPU Core Ratio");
  const Prompts keptList = Listed();
  Press(ESC);

  // Takes back the one favourite added while recording, so that both pages start from the same
  // list. It has to run before the language changes, since the question is found by its English
  // prompt.
  RemoveFavorite(TuningQuestion(u"CPU Core Ratio"));
  SetCurrentLanguage("fr-FR");
  // The page must be opened once in French; only then does the return to English meet a page in
  // another language and have it built again.
  Press(F3);
  Press(ESC);
  SetCurrentLanguage("en-US");
  // What lies under the pointer is part of the picture, so the pointer goes back to the same
  // button before the page opens.
  machine.MoveTo(x, y);
  Press(F3);
  EXPECT_EQ(FocusedText(), keptFocus);
  EXPECT_TRUE(Pixels() == kept);
  Click(u"Tuning");
  EXPECT_TRUE(Pixels() == keptTuning);
  ClickRowEnd(u"CPU Core Ratio");
  EXPECT_EQ(Listed(), keptList);
}

TEST_F(FavoritesTest, OpensWithTheFavouritesChosenSinceItLastOpened) {
  OpenSetup();
  Press(F3);
  Press(ESC);
  // Changed directly in the list while the page is closed, so the page can learn of it only on
  // opening.
  AddFavorite(TuningQuestion(BCLK));
  RemoveFavorite(TuningQuestion(TUNER));
  Press(F3);
  EXPECT_TRUE(Find(BCLK));
  EXPECT_FALSE(Find(TUNER));
}

// The tree's items show the conditions of the settings as they are now.
TEST_F(FavoritesTest, ShowsTheQuestionsThatTheSettingsShowNow) {
  OpenSetup();
  const auto showsPowerOnDate = [this] {
    Press(F3);
    Click(u"Advanced");
    Click(u"expand all");
    const bool shown = Find(u"Power-On Date");
    Press(ESC);
    return shown;
  };
  EXPECT_FALSE(showsPowerOnDate());
  OpenTab(u"Advanced");
  Activate(u"Power Management");
  Choose(u"Power On by Clock", u"Enabled");
  EXPECT_TRUE(showsPowerOnDate());
}

TEST_F(FavoritesTest, SpeaksTheLanguageChosenSinceItLastOpened) {
  OpenSetup();
  Press(F3);
  Press(ESC);
  SetCurrentLanguage("fr-FR");
  Press(F3);
  EXPECT_TRUE(Find(u"Principal"));
  EXPECT_TRUE(Find(u"Réglages"));
  EXPECT_FALSE(Find(u"Tuning"));
  EXPECT_TRUE(Shows(u"tout déplier"));
}

// A page that can no longer be shown loses its button, and gets it back.
TEST_F(FavoritesTest, HasAButtonForEachPageThatCanBeShownNow) {
  OpenSetup();
  PageRecord& monitor = *FindPageByFormId(FORM_MONITOR);
  const std::u16string title = GetPageTitle(monitor);
  Press(F3);
  ASSERT_TRUE(Find(title));
  Press(ESC);
  // The flag is set in the record without telling the page, which has to look at it each time it
  // opens.
  monitor.flags |= PAGE_FLAG_HIDDEN;
  Press(F3);
  EXPECT_FALSE(Find(title));
  Press(ESC);
  monitor.flags &= ~PAGE_FLAG_HIDDEN;
  Press(F3);
  EXPECT_TRUE(Find(title));
}

TEST_F(FavoritesTest, F4GoesToTheQuestionOnItsSubPage) {
  OpenSetup();
  Press(F3);
  Click(u"SATA Mode");
  Press(F4);
  EXPECT_EQ(FocusedText(), u"SATA Mode");
  EXPECT_TRUE(Find(u"Advanced\\SATA Configuration"));
  // Reached by F4, the sub-page counts as opened from its own parent: Escape leads to Advanced,
  // unlike a sub-page entered from the favourites tab.
  Press(ESC);
  EXPECT_EQ(CurrentSetupPage()->formId, FORM_ADVANCED);
}

TEST_F(FavoritesTest, AnEmptiedListStaysEmptyUntilTheDefaultsAreRecovered) {
  OpenSetup();
  const Prompts defaults = Listed();
  // Saves the defaults first, so that the save of the emptied list has an existing variable to
  // remove.
  SaveAndReturn();
  Press(F3);
  Click(u"Delete All");
  Press(ESC);
  SaveAndReturn();
  EXPECT_FALSE(Stored());
  // A missing MyFav must not be taken for a first start here, or the defaults would come back by
  // themselves. The extra save that follows must not bring them back either.
  EXPECT_EQ(Listed(), Prompts{});
  SaveAndReturn();

  OpenTab(u"My Favorites");
  Press(F3);
  Click(u"Recover Default");
  // Recovering twice must not list the defaults twice.
  Click(u"Recover Default");
  EXPECT_TRUE(Find(TUNER));
  Press(ESC);
  EXPECT_TRUE(Find(TUNER));
  EXPECT_EQ(Listed(), defaults);
  EXPECT_EQ(machine.Nvram().Get(u"CheckFavDelAll", BoardVariableGuid), sandbox::Bytes{0});
}

TEST_F(FavoritesTest, KeepsARecordWhoseFormIsGoneAndReportsAFailedSave) {
  // One whole record, whose form id is 0x1234 with the low byte first, and a stray seventh byte.
  // No such form exists, so the record is not listed, yet it must survive the save, while the
  // stray byte is dropped.
  machine.Nvram().Set(u"MyFav", BoardVariableGuid, {1, 0, 2, 0, 0x34, 0x12, 0xFF});
  OpenSetup();
  EXPECT_EQ(Listed(), Prompts{});
  machine.Nvram().FailWritesOf(u"MyFav");
  Press(F10);
  Press(ENTER);
  ASSERT_FALSE(machine.Stopped());
  // Dismisses the report of the failed save, so that the next F10 reaches the setup again.
  Press(ENTER);
  machine.Nvram().StopFailing();
  SaveAndReturn();
  EXPECT_EQ(Stored(), (sandbox::Bytes{1, 0, 2, 0, 0x34, 0x12}));
}

TEST_F(FavoritesTest, TheTreeEndsAtARingOfPages) {
  OpenSetup();
  PageRecord& tuning = *FindPageByFormId(FORM_TUNING);
  // A copy of an existing link, so that the original keeps its target; the copy leads from the
  // DRAM timings back to Tuning and closes the ring.
  QuestionRecord link = **std::ranges::find(tuning.questions, CONTROL_TYPE_SUBMENU, &QuestionRecord::controlType);
  link.targetPageIndex = tuning.pageIndex;
  CurrentTables().AddQuestion(*FindPageByFormId(FORM_DRAM_TIMINGS), link);
  Press(F3);
  Click(u"Tuning");
  Click(u"expand all");
  // BCLK is not among the defaults, so the list adds nothing to the count; a second hit would mean
  // that the tree had gone round the ring.
  EXPECT_EQ(std::ranges::count(Texts(), BCLK), 1);
}

TEST(FavoritesLookTest, WorksOnALowScreenInRussian) {
  SetupRig rig({1024, 600});
  rig.OpenSetup();
  SetCurrentLanguage("ru-RU");
  rig.Press(F3);
  rig.Press(LEFT);
  rig.Press(DOWN, 2);
  rig.Press(ENTER);
  rig.Press(RIGHT);
  // The title is fetched after the language change, so the Russian text is what is compared.
  EXPECT_EQ(rig.FocusedText(), GetPageTitle(*FindPageByFormId(10036)));
  rig.Screenshot("favorites_ru_600");
}

}  // namespace
