#include "pages/search/search.h"

#include "engine/hii/hii_strings.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/rows/question_values.h"
#include "pages/setup_rig.h"
#include "pages/zy/zy_mode.h"

namespace {

using namespace sandbox::key;

constexpr char16_t BCLK[] = u"BCLK Frequency (MHz)";
constexpr char16_t TOO_SHORT[] = u"A query requires a minimum of two characters.";

class SearchTest : public testing::Test, public SetupRig {
 protected:
  void SetUp() override { OpenSetup(); }

  void Search(std::u16string_view query) {
    Press(F9);
    Type(query);
    Press(ENTER);
  }
};

TEST_F(SearchTest, AHitIsEditedInPlaceAndEscapeReturnsToTheFocus) {
  OpenTab(u"Tuning");
  Focus(u"CPU Core Ratio");
  Search(u"bclk");
  Press(TAB, 3);
  ASSERT_EQ(FocusedText(), BCLK);
  Type(u"105");
  Press(ESC);
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_EQ(FocusedText(), u"CPU Core Ratio");
  EXPECT_EQ(ValueOf(BCLK), u"105");
}

TEST_F(SearchTest, FindsOnlyWhatCanBeChangedAndFollowsConditions) {
  Search(u"sata");
  EXPECT_FALSE(Find(u"SATA Configuration"));
  ASSERT_TRUE(Find(u"SATA Mode"));
  Click(ValueNode(u"SATA Mode")->Element());
  Screenshot("search");
  Press(ESC);
  ASSERT_FALSE(IsAdvancedPageShown());
  Choose(u"SATA Controller", u"Disabled");
  EXPECT_FALSE(Find(u"SATA Mode"));
  EXPECT_TRUE(RunSearch(u"sata mode").empty());
  Press(TAB);
  EXPECT_EQ(FocusedText(), u"sata");
}

TEST_F(SearchTest, OkComplainsOnceAboutAShortOrFruitlessQuery) {
  Click(u"Search(F9)");
  Type(u"a");
  Click(u"OK");
  EXPECT_TRUE(Find(TOO_SHORT));
  Screenshot("search_too_short");
  Press(ENTER);
  EXPECT_FALSE(Find(TOO_SHORT));

  Click(u"a");
  Type(std::u16string(40, u'z'));
  Click(u"OK");
  EXPECT_TRUE(Find(u"Your Search 'a" + std::u16string(31, u'z') + u"' did not match any results."));
  Press(ENTER);
  Click(u"Exit");
  EXPECT_TRUE(IsAdvancedPageShown());
  EXPECT_TRUE(IsAcceptableQuery(u"1"));
  EXPECT_FALSE(IsAcceptableQuery(u""));
}

TEST_F(SearchTest, ReturnsToZyModeWhenOpenedThere) {
  Press(F7);
  Click(u"Search(F9)");
  Type(u"bclk");
  Press(ENTER);
  EXPECT_TRUE(Find(BCLK));
  Press(ESC);
  EXPECT_TRUE(IsZyPageShown());
}

TEST_F(SearchTest, MatchesEnglishAndShowsTheCurrentLanguage) {
  SetCurrentLanguage("de-DE");
  Search(u"Voltage");
  const std::u16string german = GetQuestionPrompt(*RunSearch(u"CPU Core Voltage").at(0));
  EXPECT_NE(german, u"CPU Core Voltage");
  EXPECT_TRUE(Find(german));
  Screenshot("search_de");
}

}  // namespace
