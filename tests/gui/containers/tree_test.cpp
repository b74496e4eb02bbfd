#include "pictures/tree.h"
#include "gui/containers/container_fixture.h"
#include "gui/containers/tree_node_container/tree_node_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"

namespace {

constexpr int ROW = CTreeNodeContainer::ROW_HEIGHT;

class TreeTest : public ContainerTest {
 protected:
  enum Node { ADVANCED, PROCESSOR, CORES, CACHE, LOCKED, BOOT, TIMEOUT };

  TreeTest() {
    Add(list, u"Advanced", true);
    Add(nodes[ADVANCED], u"Processor", true);
    Add(nodes[PROCESSOR], u"Active cores", false);
    Add(nodes[PROCESSOR], u"Cache", false);
    Add(nodes[ADVANCED], u"Locked", false);
    Add(list, u"Boot", true);
    Add(nodes[BOOT], u"Timeout", false);
    nodes[LOCKED]->SetState(WIDGET_GREYED);
    Focus(nodes[ADVANCED]);
  }

  void Add(CWidget* parent, std::u16string_view title, bool expandable) {
    auto* node = Place<CTreeNodeContainer>(parent->GetContentElement(), 0, 0, 400, ROW,
                                           {{ATTR_AUTO_HEIGHT, true},
                                            {ATTR_FOCUSABLE, true},
                                            {ATTR_FONT_SIZE, 16},
                                            {ATTR_EXPANDABLE, expandable},
                                            {ATTR_TREE_COLLAPSED_IMAGE_ID, PICTURE_TREE_COLLAPSED},
                                            {ATTR_TREE_EXPANDED_IMAGE_ID, PICTURE_TREE_EXPANDED},
                                            {ATTR_TREE_ACTION_IMAGE_ID, PICTURE_TREE_ACTION},
                                            {ATTR_TREE_ACTION_IMAGE_ID_HOVER, PICTURE_TREE_ACTION_HOVER}});
    node->SetValueKind(VALUE_STRING);
    node->SetValue(TypedValue::Text(title));
    Listen(node);
    nodes.push_back(node);
  }

  void Broadcast(Notification code) {
    list->GetElement()->BroadcastNotify(code);
    Settle();
  }

  int Rows() { return list->GetContentElement()->GetHeight() / ROW; }

  CVerticalListContainer* list = Place<CVerticalListContainer>(page, 0, 0, 400, 4 * ROW);
  std::vector<CTreeNodeContainer*> nodes;
};

TEST_F(TreeTest, KeysOpenItAndWalkWhatIsShown) {
  EXPECT_EQ(Rows(), 2);
  for (const sandbox::Key key : {key::RIGHT, key::DOWN, key::RIGHT}) Press(key);
  EXPECT_EQ(Rows(), 5);
  for (const Node expected : {CORES, CACHE, BOOT, BOOT}) {
    machine.Press(key::DOWN);
    EXPECT_EQ(FocusedIndex(nodes), expected);
  }
  EXPECT_EQ(list->GetContentElement()->GetY(), -ROW);
  for (const Node expected : {CACHE, CORES, PROCESSOR, ADVANCED, ADVANCED}) {
    machine.Press(key::UP);
    EXPECT_EQ(FocusedIndex(nodes), expected);
  }
  Press(key::LEFT);
  EXPECT_EQ(Rows(), 2);
}

TEST_F(TreeTest, ExpandsPagesAndCollapsesAsAWhole) {
  Broadcast(NOTIFY_EXPAND_ALL);
  EXPECT_EQ(Rows(), 6);
  machine.MoveTo(330, 2 * ROW + 12);
  Screenshot("tree");
  machine.Press(key::PAGE_DOWN);
  EXPECT_EQ(FocusedIndex(nodes), TIMEOUT);
  machine.Press(key::PAGE_UP);
  EXPECT_EQ(FocusedIndex(nodes), ADVANCED);

  Focus(nodes[TIMEOUT]);
  Broadcast(NOTIFY_COLLAPSE_ALL);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(list->GetContentElement()->GetY(), 0);
}

TEST_F(TreeTest, TheArrowTogglesAndTheActionZoneOrEnterReports) {
  machine.Click(21, 10);
  EXPECT_FALSE(nodes[ADVANCED]->IsExpanded());
  machine.Click(20, 10);
  EXPECT_TRUE(nodes[ADVANCED]->IsExpanded());

  machine.Click(357, 10);
  machine.Click(380, 0);
  EXPECT_THAT(events, IsEmpty());
  machine.Click(380, 1);
  machine.Press(key::ENTER);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, EVENT_CLICK);
  EXPECT_EQ(events[0].Number(), 0u);
}

}  // namespace
