#include "gui/core/application.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "pages/setup_rig.h"
#include "pages/theme.h"

namespace {

enum : NodeId { ROOT = 1, LIST, FIRST, SECOND, ICON };

constexpr PageTemplateRow TEMPLATE[] = {
    {ROOT, NO_NODE, WidgetType::Page, FULL_SCREEN, theme::PAGE_GROUND},
    {LIST, ROOT, WidgetType::VerticalList, {101, 50, 401, 300}},
    {FIRST, LIST, WidgetType::Button, {0, 0, 200, 40}, theme::PRIMARY_BUTTON},
    {SECOND, LIST, WidgetType::Button, {0, 0, 200, 40}, theme::SECONDARY_BUTTON},
    {ICON, ROOT, WidgetType::Image, Square(0, 0, 48)},
};

class MenuTree : public testing::Test, protected SetupRig {
 protected:
  MenuTree() : SetupRig({1280, 1024}) {}
  void SetUp() override {
    StartSetup();
    page = BuildMenuTree(TEMPLATE);
    page->Get(FIRST).SetText(u"First");
    page->Get(SECOND).SetText(u"Second");
  }

  std::unique_ptr<MenuNode> page;
};

TEST_F(MenuTree, BoxesAreScaledToTheScreenAndIconsStaySquare) {
  ShowNodePage(page.get(), nullptr);
  EXPECT_EQ(page->Get(LIST).element->GetScreenRect(), kit::IntRect::FromSize(126, 66, 501, 400));
  EXPECT_EQ(page->Get(ICON).element->GetWidth(), page->Get(ICON).element->GetHeight());
}

TEST_F(MenuTree, OnlyMarkedNodesAskTheirItemsAgain) {
  int asked = 0;
  page->Get(FIRST).item->value = [&] { return ++asked, TypedValue::Text(u"First"); };
  ShowNodePage(page.get(), page->Get(SECOND).item);
  ShowNodePage(page.get(), nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FocusedText(), u"Second");

  page->Get(FIRST).MarkDirty(DIRTY_WIDGETS);
  page->Get(LIST).Add(WidgetType::Button, {0, 0, 200, 40}).SetText(u"Third");
  RefreshNodeTree(*page);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"First", u"Second", u"Third"}));
}

TEST_F(MenuTree, AHandlerMayDestroyItsTreeAndTheFocusReturnsToTheActivePage) {
  Focus(u"Asset Tag");
  page->Get(FIRST).OnClick([this] {
    page.reset();
    ShowActivePage();
  });
  ShowNodePage(page.get(), nullptr);
  Click(u"First");
  EXPECT_EQ(FocusedText(), u"Asset Tag");
  const std::u16string time = ValueOf(u"System Time");
  machine.RunFor(2000);
  EXPECT_NE(ValueOf(u"System Time"), time) << "the page timer went with the destroyed page";
}

TEST_F(MenuTree, ARequestedPageComesOnAtTheNextPassOfTheMainLoopOnce) {
  // A dialog's modal loop leaves the request to the main loop.
  machine.Start([this] {
    GetApplication().RequestPageSwitch(page.get(), page->Get(SECOND).item);
    GetApplication().RunModalLoop();
  });
  machine.RunFor(200);
  EXPECT_NE(ShownPage(), page.get());

  machine.Start([] { GetApplication().EndModalLoop(); });
  machine.RunFor(200);
  EXPECT_EQ(ShownPage(), page.get());
  EXPECT_EQ(FocusedText(), u"Second");

  machine.Start(ShowActivePage);
  machine.RunFor(200);
  EXPECT_NE(ShownPage(), page.get());
}

}  // namespace
