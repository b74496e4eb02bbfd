// The gallery's screenshots are for looking at after a change to a widget or to the theme; each must equal its
// reference picture in tests/gui/reference.
#include "gui/gallery/gallery.h"

#include <random>

#include "gui/containers/drawer_container/drawer_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"
#include "gui/widgets/date_editor/date_editor.h"
#include "gui/widgets/option_list/option_list.h"
#include "gui/widgets/popup_select/popup_select.h"
#include "pages/theme.h"

namespace {

// Theme colours carry an alpha byte on top, while Pixel gives 0xRRGGBB, so 0xFF202124 has to
// become 0x202124 before the two can be compared.
constexpr uint32_t Rgb(kit::Color color) { return color & 0xFFFFFF; }

TEST(GalleryTest, ShowsEveryLook) {
  Gallery gallery;
  gallery.BuildStatesPage();
  gallery.PoseStates();
  gallery.machine.RunFor(200);
  gallery.ExpectPicture("gallery_states");

  // The secondary button, in the order of Look.
  constexpr kit::Color FILLS[] = {theme::RAISED, theme::ACCENT_FILL, theme::PANEL, theme::HOVER,
                                  theme::ACCENT_FILL_HOVER};
  // The columns stand 200 pixels apart, so look 2 is sampled at x = 30 + 400 = 430. FILLS is
  // indexed by the look and needs an entry for each one.
  for (int look = 0; look < static_cast<int>(LOOK_COUNT); ++look) {
    EXPECT_EQ(gallery.Pixel(30 + 200 * look, 196), Rgb(FILLS[look])) << look;
  }
}

TEST(GalleryTest, ShowsTheContainersAndWhatOpensInThem) {
  Gallery gallery;
  gallery.BuildContainersPage();
  // The ENTER below opens the date editor only because it has the focus here. The pointer then
  // rests long enough for the drawer to open, so that one picture shows both.
  gallery.Focus(gallery.dateEditor);
  gallery.machine.Press(key::ENTER);
  gallery.machine.MoveTo(1020, 60);
  gallery.machine.RunFor(1000);
  gallery.ExpectPicture("gallery_containers");
  EXPECT_TRUE(gallery.drawer->IsOpen());

  // The click lands outside the open date editor, which must close by it; the last check is for
  // that.
  gallery.Click(gallery.popups[1]);
  gallery.machine.MoveTo(300, 300);
  gallery.ExpectPicture("gallery_popup");
  EXPECT_FALSE(gallery.dateEditor->IsOpen());
}

TEST(GalleryTest, ScalesToAWideScreen) {
  Gallery gallery({1920, 1080});
  gallery.BuildStatesPage();
  gallery.PoseStates();
  gallery.machine.RunFor(200);
  gallery.ExpectPicture("gallery_wide");
  // The point is that of look 1 in the first test, 30 + 200 = 230, carried over to the larger
  // screen.
  EXPECT_EQ(gallery.Pixel(ScaleX(230), ScaleY(196)), Rgb(theme::ACCENT_FILL));
}

TEST(GalleryTest, RowsStayInPlaceAroundAnOpenPopup) {
  Gallery gallery;
  gallery.BuildContainersPage();
  const auto places = [&] {
    std::vector<int> tops;
    for (const CPopupSelect* popup : gallery.popups) tops.push_back(popup->GetElement()->GetAbsoluteY());
    return tops;
  };
  const std::vector<int> before = places();

  gallery.Click(gallery.popups[1]);
  // Forces a layout while the list is open, since a list that took up room among the rows would
  // push the later ones down.
  gallery.settings->GetContentElement()->Relayout();
  EXPECT_EQ(places(), before);

  gallery.machine.Press(key::ESC);
  gallery.machine.Press(key::DOWN);
  EXPECT_EQ(places(), before);
  // ESC must leave the focus on row 1, so that DOWN goes from there to row 2.
  EXPECT_EQ(gallery.Focused(), gallery.popups[2]->GetElement());
}

// The middle one has room for all of its list on neither side, and takes the larger, above it.
TEST(GalleryTest, APopupListStaysInsideItsContainerAndOffItsField) {
  Gallery gallery;
  gallery.BuildContainersPage();
  const kit::IntRect view = gallery.settings->GetElement()->GetScreenRect();
  for (const int index : {0, 5, 9}) {
    const CPopupSelect* popup = gallery.popups[index];
    gallery.Click(popup);
    const kit::IntRect list = popup->GetList()->GetElement()->GetScreenRect();
    const kit::IntRect field = popup->GetElement()->GetScreenRect();
    EXPECT_GE(list.top, view.top) << index;
    EXPECT_LE(list.bottom, view.bottom) << index;
    EXPECT_TRUE(list.bottom <= field.top || list.top >= field.bottom) << index;
    // Only the first popup opens downwards; 5 and 9 open above their fields. The bottom edge is
    // exclusive, so a list that touches its field does not overlap it.
    EXPECT_EQ(list.bottom <= field.top, index != 0) << index;
    gallery.machine.Press(key::ESC);
  }
}

// Each number comes from the one generator in a fixed order, so a seed repeats its run exactly. Of
// twelve equal chances three are clicks and four are keys; DOWN and ENTER stand twice in KEYS and
// come twice as often.
void DoSomethingRandom(sandbox::Machine& machine, std::mt19937& random) {
  constexpr sandbox::Key KEYS[] = {key::UP,        key::DOWN,    key::DOWN,  key::LEFT,   key::RIGHT,
                                   key::TAB,       key::ENTER,   key::ENTER, key::ESC,    key::HOME,
                                   key::END,       key::PAGE_UP, key::SPACE, key::DELETE, key::BACKSPACE,
                                   key::PAGE_DOWN, u'+',         u'-',       u'7',        u'x'};
  const auto below = [&](size_t limit) { return static_cast<int>(random() % limit); };
  const int x = below(DESIGN_WIDTH);
  const int y = below(DESIGN_HEIGHT);
  const auto button = below(4) == 0 ? sandbox::Button::RIGHT : sandbox::Button::LEFT;
  switch (below(12)) {
    case 0: machine.MoveTo(x, y); break;
    // Press and release are separate steps, so a button may stay down during keys and moves, or be
    // released without a press.
    case 1: machine.ButtonDown(button); break;
    case 2: machine.ButtonUp(button); break;
    case 3:
    case 4:
    case 5: machine.Click(x, y, button); break;
    case 6: machine.Drag(x, y, x, below(DESIGN_HEIGHT), 20); break;
    case 7: machine.Wheel(below(7) - 3); break;
    default: machine.Press(KEYS[below(std::size(KEYS))]); break;
  }
}

class GalleryMonkeyTest : public testing::TestWithParam<int> {};

// The sanitizers are the judges. Try more seeds after a change to the handling of input.
TEST_P(GalleryMonkeyTest, SurvivesRandomKeysAndPointerEvents) {
  Gallery gallery;
  GetParam() % 2 == 0 ? gallery.BuildStatesPage() : gallery.BuildContainersPage();
  GetApplication().FocusFirstAll();
  gallery.machine.Clock().SetPollTime(10 * sandbox::MILLISECOND);

  std::mt19937 random(GetParam());
  for (int step = 0; step < 500; ++step) DoSomethingRandom(gallery.machine, random);

  EXPECT_TRUE(gallery.machine.Running());
  // Guards against a run whose input reached no widget and so proved nothing.
  EXPECT_GT(gallery.reports, 5);
  // Live refresh must be held back exactly while a popup is open. With no popups at all none_of is
  // true, so it must then be allowed.
  EXPECT_EQ(GetApplication().IsLiveRefreshAllowed(), std::ranges::none_of(gallery.popups, &CPopupSelect::IsOpen));
}

// The range excludes its end: seeds 0 and 2 run the states page, 1 and 3 the containers page.
INSTANTIATE_TEST_SUITE_P(Seeds, GalleryMonkeyTest, testing::Range(0, 4));

}  // namespace
