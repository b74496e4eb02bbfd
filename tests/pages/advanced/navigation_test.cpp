/*
 * Moves through the setup pages by keys, pointer and direct calls, and checks which form is
 * current, where the focus lands and what the screen shows on the way. Some tests let the pages
 * settle after a step, while others drive the machine directly to catch a slide before it ends.
 * The last two work on the trail of visited pages and on the title path without going through the
 * screen.
 */
#include <random>
#include <vector>

#include "engine/setup_data/setup_data.h"
#include "gui/core/application.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/advanced/page_content.h"
#include "pages/advanced/page_history.h"
#include "pages/menu/page_display.h"
#include "pages/menu/page_lookup.h"
#include "pages/rows/list_rows.h"
#include "pages/setup_rig.h"

namespace {

namespace key = sandbox::key;

class Navigation : public testing::Test, protected SetupRig {
 protected:
  void SetUp() override { OpenSetup(); }
  // A page must be current, which SetUp sees to by opening setup first.
  static uint16_t Form() { return CurrentSetupPage()->formId; }
};

TEST_F(Navigation, ArrowsGoRoundTheTabsEvenThroughAnEmptyOneAndInMidSlide) {
  for (const uint16_t form :
       {FORM_TUNING, FORM_ADVANCED, FORM_MONITOR, FORM_BOOT, FORM_TOOL, FORM_EXIT, FORM_FAVORITES, FORM_MAIN}) {
    // The key goes straight to the machine with no Settle after it, so the next one may arrive
    // while the pages still slide. Eight steps lead from Main round to Main.
    machine.Press(key::RIGHT);
    EXPECT_EQ(Form(), form);
  }
  // From Main, one step left is the favourites and the second is Exit.
  Press(key::LEFT, 2);
  EXPECT_EQ(Form(), FORM_EXIT);
  EXPECT_FALSE(Shows(u"System Language"));
  EXPECT_EQ(FocusedText(), u"Load Optimized Defaults");
}

TEST_F(Navigation, AFormThatIsFadingOutTakesNoClicks) {
  // The place is taken before the switch, because the click must land where the leaving row was.
  // Had that row taken it, the focus would not be on the first row of the entering form.
  const kit::IntRect row = Find(u"System Date")->GetScreenRect();
  machine.Press(key::RIGHT);
  machine.Click(row.left + 8, row.top + 8);
  Settle();
  EXPECT_EQ(FocusedText(), u"Overclock Tuner");
}

TEST_F(Navigation, TheFirstFrameOfATabSwitchShowsTheEnteringFormAtItsStart) {
  // The entering form starts a page's width to the right, so the first frame still shows the leaving one in place.
  const kit::IntRect row = Find(u"System Date")->GetScreenRect();
  const auto rowPixels = [&] {
    std::vector<uint32_t> pixels;
    for (int y = row.top; y < row.bottom; ++y) {
      for (int x = row.left; x < row.right; ++x) pixels.push_back(machine.Screen().Pixel(x, y));
    }
    return pixels;
  };
  const std::vector<uint32_t> before = rowPixels();
  // The count is taken before the key is queued, so that RunUntil stops at the first drawing that
  // the key causes.
  const uint64_t blts = machine.Screen().Blts();
  machine.QueueKey(key::RIGHT);
  ASSERT_TRUE(machine.RunUntil([&] { return machine.Screen().Blts() > blts; }));
  EXPECT_EQ(rowPixels(), before);
  Settle();
  EXPECT_EQ(Form(), FORM_TUNING);
  // The same pixels do change in the end, which shows that the comparison above could have failed.
  EXPECT_NE(rowPixels(), before);
}

// Frame by frame, a slide between tabs and back looks as its pictures in tests/pages/reference: what a frame leaves
// as it was, and what it draws anew, must be what the whole slide showed when every frame drew all that it touched.
TEST_F(Navigation, EveryFrameOfATabSlideLooksAsItsPicture) {
  constexpr uint64_t FRAME_MS = 20;
  constexpr int FRAMES = 20, PICTURE_EVERY = 5;
  for (const bool toTheRight : {true, false}) {
    machine.Press(toTheRight ? key::RIGHT : key::LEFT);
    for (int step = 0; step < FRAMES; ++step) {
      // The slide back goes on with the numbers: to the right the pictures are 0, 5, 10 and 15, to
      // the left 20, 25, 30 and 35.
      const int frame = step + (toTheRight ? 0 : FRAMES);
      if (frame % PICTURE_EVERY == 0) {
        const std::string name = "slide_" + std::to_string(frame);
        EXPECT_EQ(machine.Screen().CompareWith(SOURCE_ROOT "/tests/pages/reference/" + name + ".png", name), "");
      }
      // The clock is moved by hand and one pass is run, so every frame falls on a known time.
      // Twenty steps of 20 ms cover 400 ms.
      machine.Clock().Advance(FRAME_MS);
      GetApplication().RunPass();
    }
    Settle();
  }
}

TEST_F(Navigation, ASubPageIsKeptByItsTabAndLeadsBackToItsLink) {
  OpenTab(u"Advanced");
  Activate(u"USB Configuration");
  EXPECT_TRUE(Shows(u"Advanced\\USB Configuration"));
  // The sub-page is left open here. Coming back to Advanced must show it again, or the row focused
  // next would not be found.
  OpenTab(u"Main");
  EXPECT_FALSE(WidgetOf(Find(u"Advanced")->GetListeningAncestor())->IsHovered());
  OpenTab(u"Advanced");
  Focus(u"XHCI Hand-off");
  EXPECT_TRUE(Shows(u"do not take over the USB controller"));
  Press(key::ESC);
  EXPECT_EQ(FocusedText(), u"USB Configuration");

  Click(u"Power Management");
  // The title path leads back as Escape does. At the top of the tab Escape asks to quit instead,
  // and a second one closes that question and returns the focus to the link.
  Click(u"Advanced\\Power Management");
  EXPECT_EQ(Form(), FORM_ADVANCED);
  Press(key::ESC);
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  Press(key::ESC);
  EXPECT_EQ(FocusedText(), u"Power Management");
}

TEST_F(Navigation, ByPointerTheArrowsAndTheChosenTabLeadIntoASubPageAndOut) {
  const auto clickArrowOf = [this](std::u16string_view text) {
    const kit::IntRect link = Find(text)->GetScreenRect();
    // The arrow stands left of its text, so the click goes 12 pixels before the text and halfway
    // down its height.
    machine.Click(link.left - 12, link.top + link.Height() / 2);
    Settle();
  };
  OpenTab(u"Advanced");
  clickArrowOf(u"USB Configuration");
  ASSERT_TRUE(Shows(u"Advanced\\USB Configuration"));
  EXPECT_TRUE(Shows(u"Lets USB keyboards and drives work")) << "the help of the first row, which has the focus";
  clickArrowOf(u"Advanced\\USB Configuration");
  EXPECT_FALSE(Shows(u"Advanced\\USB Configuration"));
  EXPECT_EQ(FocusedText(), u"USB Configuration");

  Click(u"USB Configuration");
  Click(u"Advanced");
  EXPECT_FALSE(Shows(u"Advanced\\USB Configuration")) << "the chosen tab";
  EXPECT_EQ(Form(), FORM_ADVANCED);
}

TEST_F(Navigation, EveryFormOpensAndScrollsToItsLastRow) {
  // The page is taken by reference, because its address is compared with that of the current page
  // below.
  for (const PageRecord& page : CurrentTables().pages) {
    if (!CanShowPage(page)) continue;
    machine.Run([&] { ShowAdvancedPageById(page.pageIndex); });
    Press(key::END);
    EXPECT_EQ(CurrentSetupPage(), &page);
    // The last rows may be for reading only, and then End leaves the focus behind.
    const CElement* lastRow = nullptr;
    ShownPage()->ForEach([&](MenuNode& node) {
      // A node counts as a row if it has a question and its parent has none, which leaves out
      // parts inside a row. The page index leaves out rows of other pages, and the last match is
      // kept.
      const bool isRow = node.item->question && !node.parent->item->question;
      if (isRow && node.element && node.element->IsVisible() && node.item->question->pageIndex == page.pageIndex) {
        lastRow = node.Element();
      }
    });
    // A page without such a row passes.
    EXPECT_TRUE(!lastRow || !lastRow->GetVisibleArea().IsEmpty()) << page.formId;
    Press(key::HOME);
    const CElement* focused = GetApplication().GetFocusItem(FOCUS_CURRENT);
    ASSERT_TRUE(focused) << page.formId;
    EXPECT_FALSE(focused->GetVisibleArea().IsEmpty()) << page.formId;
  }
}

TEST_F(Navigation, TabReachesBothBarsAndReturnsToTheRow) {
  Focus(u"Asset Tag");
  Press(key::TAB);
  EXPECT_EQ(FocusedText(), u"Last Modified");
  Press(key::RIGHT, 2);
  Press(key::ENTER);
  EXPECT_TRUE(Shows(u"General Help"));
  Press(key::ESC);
  // Two more Tabs reach the other bar, where Down moves on to the language. The last Tab must come
  // back to the row that had the focus at the start, not to the first row of the page.
  Press(key::TAB, 2);
  Press(key::DOWN);
  EXPECT_EQ(FocusedText(), u"English");
  Press(key::TAB);
  EXPECT_EQ(FocusedText(), u"Asset Tag");
}

TEST_F(Navigation, AnotherTabSlidesItsPageInButTheSameTabKeepsItStill) {
  const auto clickTab = [this](std::u16string_view title) {
    const kit::IntRect tab = Find(title)->GetScreenRect();
    machine.Click(tab.left + tab.Width() / 2, tab.top + tab.Height() / 2);
    // After 100 ms the slide is still under way, so the row must stand more than 50 pixels right
    // of its place. On the tab already chosen, the same wait must find it unmoved.
    machine.RunFor(100);
  };
  const auto rowX = [this] { return Find(u"BCLK Frequency (MHz)")->GetScreenRect().left; };
  OpenTab(u"Tuning");
  const int home = rowX();
  OpenTab(u"Main");

  clickTab(u"Tuning");
  EXPECT_GT(rowX(), home + 50);
  Settle();
  EXPECT_EQ(rowX(), home);
  clickTab(u"Tuning");
  EXPECT_EQ(rowX(), home);
}

TEST_F(Navigation, TheFaqPanelLeavesWithTheFocusOrThePointer) {
  // The panel is known by its place in the tree: an element that follows the page's own lies over
  // it.
  const auto isCovered = [] { return AdvancedPageNode()->element->GetNextSibling() != nullptr; };
  Press(key::TAB);
  Press(key::RIGHT, 3);
  Press(key::ENTER);
  EXPECT_TRUE(isCovered());
  Press(key::LEFT);
  EXPECT_FALSE(isCovered());

  Hover(u"Search on FAQ");
  Settle();
  EXPECT_TRUE(isCovered());
  machine.MoveTo(100, 500);
  Settle();
  EXPECT_FALSE(isCovered());
}

// Faults here show as sanitizer reports.
TEST_F(Navigation, SurvivesRandomKeysAndClicks) {
  // Repeated keys come up more often: Down has 3 chances in 15 and Enter 2.
  constexpr sandbox::Key KEYS[] = {key::UP,    key::DOWN,  key::DOWN,  key::DOWN, key::LEFT,
                                   key::RIGHT, key::ENTER, key::ENTER, key::ESC,  key::PAGE_DOWN,
                                   key::END,   key::TAB,   u'+',       u'7',      key::BACKSPACE};
  // A fixed seed keeps the sequence from changing between runs, so that a failure can be met
  // again.
  std::minstd_rand random(1);
  for (int step = 0; step < 600; ++step) {
    // Setup is opened again once the machine has stopped. Off the advanced page, one step in 40 on
    // average does so too, so that the walk does not stay there.
    if (!machine.Running() || (!IsAdvancedPageShown() && random() % 40 == 0)) OpenSetup();
    if (random() % 4 == 0) {
      machine.Click(random() % 780, 104 + random() % 520);
    } else {
      machine.Press(KEYS[random() % std::size(KEYS)]);
    }
  }
}

TEST_F(Navigation, HistoryRetracesLinksAndIsCutByALinkBack) {
  const auto index = [](uint16_t form) { return FindPageByFormId(form)->pageIndex; };
  const uint16_t x = index(FORM_ADVANCED), y = index(10101), z = index(10102);
  PageHistory history;
  history.Push(x, y);
  history.Push(y, z);
  // Asking for a page that is not at the end of the trail takes nothing from it, as the next two
  // steps back show.
  EXPECT_EQ(history.Back(index(10110)), std::nullopt) << "another tab's trail";
  EXPECT_EQ(history.Back(z), y);
  EXPECT_EQ(history.Back(y), x);
  history.Push(x, y);
  // The link from y back to x cuts the trail from x to y, so nothing is left to go back to.
  history.Push(y, x);
  EXPECT_EQ(history.Back(x), std::nullopt);
}

TEST_F(Navigation, TitlePathInTheFavouritesViewShowsOnlyTheLevelsGoneDown) {
  PageRecord& deepest = *FindPageByFormId(10104);
  deepest.parentIndex = FindPageByFormId(10103)->pageIndex;
  EXPECT_EQ(BuildPageTitlePath(deepest, std::nullopt), u"Advanced\\Power Management\\USB Configuration");
  // One level gone down shows one title after that of the favourites, whatever the parents are.
  EXPECT_EQ(BuildPageTitlePath(deepest, 1), u"My Favorites\\USB Configuration");
  // The two pages are now each other's parent. The walk up must end after naming each once, and it
  // no longer reaches Advanced.
  FindPageByFormId(10103)->parentIndex = deepest.pageIndex;
  EXPECT_EQ(BuildPageTitlePath(deepest, std::nullopt), u"Power Management\\USB Configuration") << "a ring of parents";
}

}  // namespace
