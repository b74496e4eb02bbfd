#include "gui/core/cursor_control.h"
#include "gui/core/probe.h"
#include "gui/gui_fixture.h"

namespace {

using testing::ElementsAre;

// The least that a subclass adds.
class Plain : public CWidget {
 public:
  using CWidget::CWidget;
  using CWidget::ScrollIntoView;
  using CWidget::SnapIntoView;

  void OnPointerHover(const PointerEvent& event) override { SharedWidgetPointerHover(event); }
  void OnFocusGained() override { SharedWidgetFocusGained(); }
  void OnClick(const PointerEvent&) override {
    SendClickEvent();
    UpdateAppearance();
  }
};

struct WidgetTest : GuiTest {
  static bool CursorIs(uint16_t id) {
    const kit::Bitmap* image = GetImageLoader().LoadResourceImage(GuiImagePackGuid, id);
    return image && GetRootControl().GetCursor()->GetElement()->GetImage() == image;
  }

  Log log;
  Probe* container = page->Add<Probe>(log, "container", kit::IntRect{0, 0, 500, 500});
  Plain* widget = Place<Plain>(container->GetElement(), 100, 100, 200, 100, {{ATTR_FOCUSABLE, true}});
};

TEST_F(WidgetTest, AFrameControlInsetsItsContentAndPaintsItsPasses) {
  page->SetBackgroundColor(kit::WHITE);
  auto* frame = page->Add<CFrameControl>();
  CElement* outer = frame->GetElement();
  outer->SetBounds(600, 100, 200, 100);
  EXPECT_EQ(frame->GetInnerElement()->GetScreenRect(), kit::IntRect::FromSize(630, 130, 140, 40));

  frame->SetFillColor(0xFF0000FF);
  EXPECT_EQ(Pixel(700, 109), 0x404040u);
  outer->SetDrawOutline(false);  // the outline
  EXPECT_EQ(Pixel(700, 150), 0x0000FFu);
  EXPECT_EQ(Pixel(700, 109), 0xFFFFFFu);
  outer->SetDrawFilling(false);  // the fill
  outer->SetDrawShadow(true);
  EXPECT_EQ(Pixel(700, 150), 0xFFFFFFu);
  EXPECT_LT(Pixel(700, 108), 0xE00000u);
}

TEST_F(WidgetTest, AttributesAreStoredByLookAndScaledByAxis) {
  static constexpr AttributeRecord STYLE[] = {
      {ATTR_X, -10},
      {ATTR_HEIGHT, 30},
      {ATTR_FONT_SIZE, 18},
      {ATTR_LIST_SPACING, 8},
      {ATTR_TEXT, u"Save"},
      {ATTR_FONT, GuiImagePackGuid},
      {ATTR_TEXT_COLOR, 0xFF010203},
      {ATTR_BACKGROUND_GREYED, 0xFF040506},
      {ATTR_ICON_ID_HOVER, 12},
      {ATTR_IMAGE_ID, PICTURE_CURSOR_HAND},
  };
  SetLayoutScale(1280, 1024);
  widget->ApplyAttributes(ScaleAttributes(STYLE));

  const CElement* outer = widget->GetElement();
  EXPECT_EQ(outer->GetX(), -12);
  EXPECT_EQ(widget->GetInnerElement()->GetHeight(), 40);
  EXPECT_EQ(widget->GetFontSize(), 24);
  EXPECT_EQ(widget->GetLayoutParameters().spacing, 8);
  EXPECT_EQ(outer->GetForegroundColor(), 0xFF010203);
  EXPECT_EQ(widget->AppearanceOf(LOOK_GREYED).backgroundColor, 0xFF040506);
  EXPECT_EQ(widget->AppearanceOf(LOOK_HOVER).icon.id, 12);
  EXPECT_NE(outer->GetImage(), nullptr);
  EXPECT_EQ(widget->GetText(), u"Save");

  widget->Configure({{ATTR_Y, 0}});
  EXPECT_EQ(widget->GetText(), u"");
  EXPECT_FALSE(widget->GetFontGuid());
}

TEST_F(WidgetTest, TheFrameFollowsHoverFocusAndState) {
  widget->Configure({{ATTR_FRAME_FILLED, true},
                     {ATTR_FILL_COLOR, 0xFF000001},
                     {ATTR_FILL_COLOR_HOVER, 0xFF000002},
                     {ATTR_FILL_COLOR_GREYED, 0xFF000003}});
  widget->UpdateAppearance();
  EXPECT_EQ(Pixel(110, 110), 1u);
  Hover(widget);
  EXPECT_EQ(Pixel(110, 110), 2u);
  Focus(widget);
  EXPECT_EQ(Pixel(110, 110), 2u) << "a colour of 0 keeps the one that is showing";

  widget->SetState(WIDGET_GREYED);
  widget->UpdateAppearance();
  widget->Refresh();
  EXPECT_EQ(Pixel(110, 110), 3u);
  EXPECT_EQ(GetApplication().GetFocusItem(FOCUS_FIRST_ENABLED), nullptr);
  widget->SetState(WIDGET_HIDDEN);
  EXPECT_EQ(Pixel(110, 110), PAGE_COLOR & 0xFFFFFF);
}

TEST_F(WidgetTest, TheContainerHearsOfHoverFocusAndNavigation) {
  Hover(widget);
  machine.MoveTo(120, 120);
  machine.MoveTo(10, 10);
  Focus(widget);
  EXPECT_EQ(GetApplication().GetCurrentFocusElement(), widget->GetElement());
  log.clear();
  for (sandbox::Key key : {key::DOWN, key::TAB, key::END, key::ENTER}) machine.Press(key);
  widget->GetElement()->Notify(NAV_LEFT);
  widget->GetElement()->Notify(NOTIFY_REVEAL_CURRENT);
  EXPECT_THAT(container->notifications, ElementsAre(NOTIFY_POINTER_ENTER, NOTIFY_POINTER_LEAVE, NOTIFY_FOCUS_GAINED,
                                                    NAV_DOWN, NAV_TAB, NAV_END, NOTIFY_REVEAL_CURRENT));
  EXPECT_THAT(log, ElementsAre("container key 9"));
}

TEST_F(WidgetTest, OnlyABoundFocusableWidgetReportsAndShowsTheHand) {
  Listen(widget);
  widget->SetCallbackContext(nullptr);
  Click(widget);
  EXPECT_TRUE(CursorIs(PICTURE_CURSOR_ARROW));
  EXPECT_TRUE(events.empty());

  machine.MoveTo(10, 10);
  widget->SetCallback(&context, [&](const WidgetEvent& event) {
    EXPECT_TRUE(CursorIs(PICTURE_CURSOR_HAND));
    events.push_back(event);
    container->GetElement()->RemoveFromParent();
  });
  Click(widget);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].context, &context);
  EXPECT_TRUE(CursorIs(PICTURE_CURSOR_ARROW));
}

TEST_F(WidgetTest, ItemsAreScrolledIntoView) {
  CElement* view = widget->GetInnerElement();
  CElement* content = AddBox(view, {0, 0, 1000, 1000});
  const CElement* item = AddBox(content, {400, 300, 450, 320});

  widget->ScrollIntoView(content, item, view, 5, AXIS_VERTICAL, EDGE_TRAILING);
  machine.RunFor(50);
  EXPECT_NEAR(content->GetY(), -225 / 8, 3);
  machine.RunFor(60);
  EXPECT_EQ(content->GetY(), -225);
  widget->ScrollIntoView(content, item, view, 5, AXIS_HORIZONTAL, EDGE_LEADING);
  machine.RunFor(110);
  widget->SnapIntoView(content, item, view, 0, EDGE_LEADING);
  EXPECT_EQ(item->GetScreenRect(), kit::IntRect::FromSize(105, 100, 50, 20));
}

}  // namespace
