/*
 * Builds menu trees from template rows or single Add calls and keeps their links, attributes and
 * items consistent. Design units are scaled as they enter a node's attribute list, so the list
 * holds pixels. The setters for text, value and state change the item and raise the node's dirty
 * level, and a later refresh carries the change to the widget. Node and item point at each other.
 * As the item is counted and may outlive its node, the node's destructor cuts that link.
 */
#include "pages/menu/menu_node.h"

#include <algorithm>

#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"

namespace {

struct UsualKinds {
  WidgetType type;
  ValueKind valueKind;
  DataKind dataKind = DATA_NONE;
};

// A type without a row here keeps VALUE_NONE and DATA_NONE until the node's maker sets its kinds.
constexpr UsualKinds USUAL_KINDS[] = {
    {WidgetType::Text, VALUE_STRING},
    {WidgetType::Button, VALUE_STRING},
    {WidgetType::ListItem, VALUE_STRING},
    {WidgetType::LabeledImage, VALUE_STRING},
    {WidgetType::AnimatedImageButton, VALUE_STRING},
    {WidgetType::ValueField, VALUE_STRING},
    {WidgetType::TreeNode, VALUE_STRING},
    {WidgetType::EditBox, VALUE_STRING, DATA_SINGLE},
    {WidgetType::OptionList, VALUE_ONE_OF, DATA_OPTIONS},
    {WidgetType::PopupSelect, VALUE_ONE_OF, DATA_OPTIONS},
    {WidgetType::Switch, VALUE_BOOLEAN},
    {WidgetType::DateEditor, VALUE_DATE},
    {WidgetType::TimeEditor, VALUE_TIME},
    {WidgetType::ProgressBar, VALUE_UINT32},
    {WidgetType::Gauge, VALUE_UINT16},
};

// What must not be stretched fits the axis that has less room.
int ScaleEvenly(int units) { return std::min(ScaleX(units), ScaleY(units)); }

// If ScaleY turns a font size of 14 into 9, the result is still 11.
AttributeRecord ScaleAttribute(const AttributeRecord& attribute) {
  constexpr int SMALLEST_LEGIBLE_FONT = 11;
  switch (attribute.id) {
    case ATTR_ICON_SIZE: return {attribute.id, ScaleEvenly(attribute.Int())};
    case ATTR_MIN_HEIGHT: return {attribute.id, ScaleY(attribute.Int())};
    case ATTR_FONT_SIZE: return {attribute.id, std::max(ScaleY(attribute.Int()), SMALLEST_LEGIBLE_FONT)};
    default: return attribute.Scaled();
  }
}

kit::IntRect ScaleBox(const Box& box) {
  // A hairline must not vanish on a small screen.
  const int width = std::max(ScaleX(box.width), 1);
  const int height = std::max(ScaleY(box.height), 1);
  if (!box.keepsShape) return kit::IntRect::FromSize(ScaleX(box.x), ScaleY(box.y), width, height);
  // The width follows the vertical scale, and the box is centred in the room that the stretched
  // one would take. With x 10 and width 100, at twice the width and the same height, the room is
  // 200 pixels from 20 on, and the box gets 100 pixels from 70 on.
  const int evenWidth = ScaleY(box.width);
  return kit::IntRect::FromSize(ScaleX(box.x) + (width - evenWidth) / 2, ScaleY(box.y), evenWidth, height);
}

std::unique_ptr<MenuNode> MakeTemplateNode(const PageTemplateRow& row) {
  auto node = std::make_unique<MenuNode>(row.type, row.box, row.style);
  node->id = row.id;
  node->item->textId = row.textId;
  // OnClick wraps whatever it gets, so an empty handler would look set and fail when called.
  if (row.onClick) node->OnClick(row.onClick);
  return node;
}

}  // namespace

MenuItem::~MenuItem() {
  // The session's pointer does not keep the item alive, so it has to be cleared here.
  if (RunningSetup && RunningSetup->activeFocus == this) RunningSetup->activeFocus = nullptr;
}

MenuNode::MenuNode(WidgetType type, const Box& box, AttributeList style) : type(type) {
  item->node = this;
  if (const auto* usual = std::ranges::find(USUAL_KINDS, type, &UsualKinds::type); usual != std::end(USUAL_KINDS)) {
    valueKind = usual->valueKind;
    dataKind = usual->dataKind;
  }
  SetLayout(box, style);
}

MenuNode::~MenuNode() {
  // The children are destroyed after this body. Their elements are cleared here together with this
  // node's, so their own destructors find nothing left to remove.
  DestroyNodeWidgets(*this);
  item->node = nullptr;
  if (SetupSession* setup = RunningSetup) {
    if (setup->shownPage == this) setup->shownPage = nullptr;
    if (setup->activePage == this) setup->activePage = nullptr;
  }
}

MenuNode& MenuNode::Add(WidgetType childType, const Box& box, AttributeList style) {
  return AppendChildNode(std::make_unique<MenuNode>(childType, box, style));
}

MenuNode& MenuNode::AppendChildNode(std::unique_ptr<MenuNode> child) {
  child->parent = this;
  return *children.emplace_back(std::move(child));
}

// Looks among the direct children only and returns null for any other node. The caller owns the
// result, and dropping it destroys the subtree.
std::unique_ptr<MenuNode> MenuNode::RemoveChildNode(MenuNode& child) {
  const auto place = std::ranges::find(children, &child, &std::unique_ptr<MenuNode>::get);
  if (place == children.end()) return nullptr;
  std::unique_ptr<MenuNode> removed = std::move(*place);
  children.erase(place);
  DestroyNodeWidgets(*removed);
  removed->parent = nullptr;
  return removed;
}

MenuNode* MenuNode::Find(NodeId wanted) {
  if (id == wanted) return this;
  for (const auto& child : children) {
    if (MenuNode* found = child->Find(wanted)) return found;
  }
  return nullptr;
}

// Starts the attribute list afresh, so earlier SetAttribute changes are lost.
void MenuNode::SetLayout(const Box& box, AttributeList style) {
  const kit::IntRect area = ScaleBox(box);
  attributes.clear();
  attributes.reserve(style.size() + 4);
  attributes.emplace_back(ATTR_X, area.left);
  attributes.emplace_back(ATTR_Y, area.top);
  // Zero means that no size is given. The box is tested and not the area, as ScaleBox can raise a
  // zero to 1 pixel.
  if (box.width != 0) attributes.emplace_back(ATTR_WIDTH, area.Width());
  if (box.height != 0) attributes.emplace_back(ATTR_HEIGHT, area.Height());
  // A style entry with the id of a box attribute replaces it, and of a repeated id the last one
  // counts.
  for (const AttributeRecord& attribute : style) SetAttribute(attribute);
}

void MenuNode::SetAttribute(const AttributeRecord& attribute) {
  const AttributeRecord scaled = ScaleAttribute(attribute);
  const auto earlier = std::ranges::find(attributes, attribute.id, &AttributeRecord::id);
  if (earlier == attributes.end()) {
    attributes.push_back(scaled);
  } else {
    *earlier = scaled;
  }
}

MenuNode& MenuNode::SetText(uint16_t textId) {
  item->textId = textId;
  item->value = nullptr;
  MarkDirty(DIRTY_VALUE);
  return *this;
}

MenuNode& MenuNode::SetValue(TypedValue value) {
  item->value = [value = std::move(value)] { return value; };
  MarkDirty(DIRTY_VALUE);
  return *this;
}

// For an item with a question, the refresh takes the state from the question instead.
MenuNode& MenuNode::SetState(WidgetState state) {
  item->condition = nullptr;
  item->conditionState = state;
  MarkDirty(DIRTY_CONDITION);
  return *this;
}

MenuNode& MenuNode::OnClick(std::function<void()> handler) {
  item->onClick = [handler = std::move(handler)](const WidgetEvent&) { handler(); };
  return *this;
}

// Climbs from the item's node to the root, so the result is null for a null item, for one whose
// node is gone and for one in another tree.
MenuNode* FindNodeByItem(const MenuItem* item, MenuNode& root) {
  for (MenuNode* node = item ? item->node : nullptr; node; node = node->parent) {
    if (node == &root) return item->node;
  }
  return nullptr;
}

std::unique_ptr<MenuNode> BuildMenuTree(std::span<const PageTemplateRow> rows) {
  if (rows.empty()) return nullptr;
  auto root = MakeTemplateNode(rows.front());
  AddTemplateRows(*root, rows.subspan(1));
  return root;
}

// Get does not check its result, so a parent's row must come before those of its children. Rows
// with id and parent 2, 1 and then 3, 2 put node 3 under node 2.
void AddTemplateRows(MenuNode& root, std::span<const PageTemplateRow> rows) {
  for (const PageTemplateRow& row : rows) root.Get(row.parent).AppendChildNode(MakeTemplateNode(row));
}
