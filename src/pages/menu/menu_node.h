// Every screen is a tree of menu nodes. A node names a widget type and its look, carries the item that it stands for
// and, once the tree has been shown, the widget. docs/pages.md shows how a page is put together.
#pragma once

#include <memory>
#include <vector>

#include "pages/layout.h"
#include "pages/menu/menu_item.h"

enum class WidgetType : uint32_t {
  Text = 1001,
  Button = 1002,
  Switch = 1003,
  OptionList = 1004,
  Image = 1005,
  EditBox = 1006,
  Element = 1007,  // a bare element of the screen's size
  PopupSelect = 1008,
  Gauge = 1009,
  DateEditor = 1010,
  TimeEditor = 1011,
  ProgressBar = 1012,
  ListItem = 1013,
  None = 1014,
  Clock = 1015,
  LineChart = 1016,
  LabeledImage = 1017,
  Separator = 1018,
  BusySpinner = 1019,
  AnimatedImageButton = 1020,
  ImageToggle = 1021,
  ValueField = 1022,
  Page = 2001,
  VerticalList = 2002,
  HorizontalList = 2003,
  Group = 2004,
  Drawer = 2005,
  Flow = 2006,
  ReorderList = 2007,
  TreeNode = 2008,
  FanCurveEditor = 2009,
  MovingPage = 2010,
  SetupPage = 2011,
};

// What the next RefreshNodeTree does to a node. Each level includes those below it.
enum DirtyLevel : uint8_t {
  DIRTY_NONE = 0,
  DIRTY_CONDITION = 1,
  DIRTY_VALUE = 2,
  DIRTY_FILL = 4,     // the value data too
  DIRTY_WIDGETS = 8,  // the subtree's widgets are made anew: after children were added, or a layout changed
};

// Tells the nodes of one tree apart. A page lists its ids in an enum that starts at 1.
using NodeId = uint32_t;
constexpr NodeId NO_NODE = 0;

// A node owns its children, and takes its widget off the screen when it is destroyed.
struct MenuNode {
  // The value and data kinds start as the type's usual ones: a text for a button, options for a list, and so on.
  explicit MenuNode(WidgetType type, const Box& box = {}, AttributeList style = {});
  MenuNode(const MenuNode&) = delete;
  MenuNode& operator=(const MenuNode&) = delete;
  ~MenuNode();

  // A new last child.
  MenuNode& Add(WidgetType childType, const Box& box = {}, AttributeList style = {});
  MenuNode& AppendChildNode(std::unique_ptr<MenuNode> child);
  std::unique_ptr<MenuNode> RemoveChildNode(MenuNode& child);

  // This node or a descendant, in pre-order.
  MenuNode* Find(NodeId wanted);
  // For an id that the tree's template is known to have.
  MenuNode& Get(NodeId wanted) { return *Find(wanted); }
  MenuNode& Root() { return parent ? parent->Root() : *this; }
  // Calls visit(MenuNode&) in pre-order. It must not add or remove nodes.
  template <typename Visitor>
  void ForEach(const Visitor& visit) {
    visit(*this);
    for (const auto& child : children) child->ForEach(visit);
  }

  // In design units. Both show when the widget is next made.
  void SetLayout(const Box& box, AttributeList style);
  void SetAttribute(const AttributeRecord& attribute);

  // These take effect with the next refresh. Each replaces what the item showed before.
  MenuNode& SetText(uint16_t textId);
  MenuNode& SetText(std::u16string_view text) { return SetValue(TypedValue::Text(text)); }
  MenuNode& SetValue(TypedValue value);
  MenuNode& SetState(WidgetState state);
  MenuNode& OnClick(std::function<void()> handler);
  void MarkDirty(DirtyLevel level) { dirty = level > dirty ? level : dirty; }

  // Null until the tree has been shown.
  CElement* Element() const { return element; }
  CWidget* Widget() const { return WidgetOf(element); }
  // T must be the class of the node's type.
  template <typename T>
  T* WidgetAs() const {
    return static_cast<T*>(Widget());
  }

  WidgetType type;
  NodeId id = NO_NODE;
  const Ref<MenuItem> item = MakeRef<MenuItem>();
  ValueKind valueKind = VALUE_NONE;
  DataKind dataKind = DATA_NONE;
  std::vector<AttributeRecord> attributes;  // in pixels
  DirtyLevel dirty = DIRTY_FILL;
  // The widget reports when its item has a handler at the time it is made, when it is a root, or when this is set.
  bool wantsEvents = false;
  // For a picture or a text on a button: the pointer reaches the button.
  bool ignoresPointer = false;
  // On a root: the hosted drawing window is put away while this tree is shown.
  bool hidesClientWindow = false;

  MenuNode* parent = nullptr;
  std::vector<std::unique_ptr<MenuNode>> children;
  WeakElement element;
};

MenuNode* FindNodeByItem(const MenuItem* item, MenuNode& root);

struct PageTemplateRow {
  NodeId id;
  NodeId parent;  // NO_NODE in the first row, which is the root; otherwise the id of an earlier row
  WidgetType type;
  Box box = {};
  AttributeList style = {};
  uint16_t textId = 0;
  void (*onClick)() = nullptr;
};

std::unique_ptr<MenuNode> BuildMenuTree(std::span<const PageTemplateRow> rows);
// For a tree with generated nodes between its fixed ones: more rows, whose parents are in the tree or among them.
void AddTemplateRows(MenuNode& root, std::span<const PageTemplateRow> rows);
