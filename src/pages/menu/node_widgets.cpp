/*
 * Turns nodes into widgets and carries the items' state over to them. RefreshNodeTree works from
 * the top down: it makes a missing or outdated widget, applies what the node's dirty level asks
 * for, then goes on to the children. Creation only places, binds and styles a widget, and the
 * refresh that follows gives it its data, value and state. The items' functions and a change of
 * focus can run code that destroys widgets, hence the references held across such calls.
 */
#include "pages/menu/node_widgets.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/hii/hii_strings.h"
#include "gui/containers/root_control/root_control.h"
#include "pages/menu/node_events.h"

namespace {

constexpr WidgetType FOCUSABLE_TYPES[] = {
    WidgetType::Button,   WidgetType::Switch, WidgetType::OptionList,  WidgetType::EditBox,    WidgetType::PopupSelect,
    WidgetType::ListItem, WidgetType::Clock,  WidgetType::ImageToggle, WidgetType::ValueField, WidgetType::TreeNode,
};

// A hidden page keeps its children as they are, unmade or stale, until it is shown.
bool IsPutAway(const MenuNode& node) {
  // Only pages are put off like this. The children of any other hidden node are still made and
  // refreshed.
  return node.type == WidgetType::Page && node.item->conditionState == WIDGET_HIDDEN;
}

// Where the node's children go.
CElement* ContentOf(const MenuNode& node) {
  // An element without a widget takes the children itself.
  return node.Widget() ? node.Widget()->GetContentElement() : node.Element();
}

bool WantsEvents(const MenuNode& node) {
  const MenuItem& item = *node.item;
  return node.wantsEvents || !node.parent || item.onClick || item.onCancel || item.onRefresh || item.onFocus ||
         item.onHover || item.onEditBegin || item.onKey || item.onHighlight;
}

void BindNodeWidget(MenuNode& node, CWidget& widget) {
  widget.SetCallbackContext(node.item.get());
  widget.ApplyAttributes(node.attributes);
  if (!WantsEvents(node)) return;
  // The callback holds the item and not the node. An event that arrives after the node is gone
  // finds a null node in the item and is dropped.
  widget.SetCallback([item = node.item](const WidgetEvent& event) { OnNodeWidgetEvent(*item, event); });
}

// Leaves existing widgets alone and fills the gaps below them, so it can be called again on a tree
// that is partly made. A node that gets no element ends the descent, and its children get none
// either.
void CreateWidgets(MenuNode& node, CElement& parent) {
  if (!node.element) {
    node.element = CreateNodeWidget(node.type, parent);
    if (!node.element) return;
    // RefreshMainPageTrees casts this id back to the node.
    if (!node.parent) node.element->SetId(reinterpret_cast<uintptr_t>(&node));
    if (node.ignoresPointer) node.element->SetAcceptsPointer(false);
    if (CWidget* widget = node.Widget()) BindNodeWidget(node, *widget);
    // This also takes back DIRTY_WIDGETS, which would otherwise have the next refresh make the
    // widget once more.
    node.dirty = DIRTY_FILL;
  }
  CElement* content = ContentOf(node);
  if (!content || node.children.empty() || IsPutAway(node)) return;
  const DeferredLayout once(content);
  for (const auto& child : node.children) CreateWidgets(*child, *content);
}

// Giving a list its options again would lay out all of its rows.
bool ShowsOptions(const CWidget& widget, const ValueData& data) {
  const auto* shown = widget.GetValueData<OptionsData>();
  const auto* wanted = std::get_if<OptionsData>(&data);
  return shown && wanted && shown->options == wanted->options && shown->title == wanted->title;
}

void FillNodeWidget(MenuNode& node, CWidget& widget) {
  if (node.dataKind != DATA_NONE && node.item->data) {
    ValueData data = node.item->data();
    widget.SetDataKind(node.dataKind);
    if (!ShowsOptions(widget, data)) widget.SetValueData(std::move(data));
  }
  const bool byType = std::ranges::find(FOCUSABLE_TYPES, node.type) != std::end(FOCUSABLE_TYPES);
  widget.SetFocusable(node.item->focusable.value_or(byType));
}

void RefreshNodeValue(MenuNode& node, CWidget& widget) {
  TypedValue value = GetNodeDisplayValue(*node.item);
  if (value.IsEmpty()) return;
  widget.SetValueKind(node.valueKind);
  widget.SetValue(value);
  node.item->shownValue = std::move(value);
}

void RefreshNode(MenuNode& node, CWidget& widget, CleanNodes clean) {
  // Taken before the item's functions run, so that a level raised by one of them stays for the
  // next refresh.
  const DirtyLevel level = std::exchange(node.dirty, DIRTY_NONE);
  // First, as a value may depend on it.
  if (level >= DIRTY_CONDITION) node.item->conditionState = GetItemConditionState(*node.item);
  // The data goes in before the value, which for a list is an index into its options.
  if (level >= DIRTY_FILL) FillNodeWidget(node, widget);
  if (level >= DIRTY_VALUE) RefreshNodeValue(node, widget);
  if (level >= DIRTY_CONDITION) widget.SetState(node.item->conditionState);
  if (level >= DIRTY_CONDITION || clean == CleanNodes::Refresh) widget.Refresh();
}

// The new widget takes the old one's place among its siblings.
void RecreateWidgets(MenuNode& node) {
  // Noted before the old element leaves its parent. If B is remade among A, B and C, it is first
  // added last, as A, C, B. Putting C behind it again gives A, B, C.
  std::vector<CElement*> following;
  for (CElement* next = node.element ? node.element->GetNextSibling() : nullptr; next; next = next->GetNextSibling()) {
    following.push_back(next);
  }
  DestroyNodeWidgets(node);
  CreateNodeTreeWidgets(node);
  if (node.element && !following.empty()) node.element->GetParent()->SetChildOrder(following);
}

}  // namespace

void CreateNodeTreeWidgets(MenuNode& node) {
  // A root goes into the page layer. Nothing is made while the parent has no element.
  CElement* parent = node.parent ? ContentOf(*node.parent) : GetRootControl().GetPageLayer();
  if (parent) CreateWidgets(node, *parent);
}

void DestroyNodeWidgets(MenuNode& node) {
  // Held here, as leaving the parent may drop the last other reference.
  const Ref<CElement> element = node.Element();
  if (!element) return;
  // A widget that is still handling an event outlives this call, but no longer belongs to the node.
  node.ForEach([](MenuNode& each) { each.element = nullptr; });
  element->RemoveFromParent();
}

void RefreshNodeTree(MenuNode& node, CleanNodes clean) {
  // A tree that has not been shown stays off the screen.
  if (!node.element && !node.parent) return;
  if (!node.element || node.dirty == DIRTY_WIDGETS) RecreateWidgets(node);
  if (!node.element) return;

  if (CWidget* widget = node.Widget()) {
    const bool wasHidden = widget->GetState() == WIDGET_HIDDEN;
    RefreshNode(node, *widget, clean);
    // The children of a page that was hidden may be clean, yet their widgets have to return to the
    // focus order.
    if (wasHidden && node.type == WidgetType::Page) clean = CleanNodes::Refresh;
  }
  CElement* content = ContentOf(node);
  if (!content || node.children.empty() || IsPutAway(node)) return;
  // Declared before the deferred layout and so released after it, even if an item's function takes
  // the content off the screen.
  const Ref<CElement> keepAlive = content;
  const DeferredLayout once(content);
  // By index, as an item's function that adds a child here would invalidate an iterator.
  for (size_t i = 0; i < node.children.size(); ++i) RefreshNodeTree(*node.children[i], clean);
}

// Levels are only raised, so a pending DIRTY_WIDGETS stays.
void MarkNodeTreeDirty(MenuNode& node) {
  node.ForEach([](MenuNode& each) { each.MarkDirty(DIRTY_FILL); });
}

void UpdateNodeTree(MenuNode& node) {
  MarkNodeTreeDirty(node);
  RefreshNodeTree(node);
}

TypedValue GetNodeDisplayValue(const MenuItem& item) {
  if (item.value) return item.value();
  return item.textId != 0 ? TypedValue::Text(GetHiiString(item.textId)) : TypedValue();
}

WidgetState GetItemConditionState(const MenuItem& item) {
  if (item.condition) return item.condition();
  return item.question ? GetQuestionState(*item.question) : item.conditionState;
}

// Suppression is tested first: a read-only question that is also suppressed is hidden, not greyed.
WidgetState GetQuestionState(const QuestionRecord& question) {
  const ConditionState condition = EvaluateControlCondition(question);
  if (condition == COND_SUPPRESS) return WIDGET_HIDDEN;
  return condition == COND_GRAYOUT || question.HasFlag(QUESTION_FLAG_READ_ONLY) ? WIDGET_GREYED : WIDGET_NORMAL;
}

bool FocusNode(MenuNode& node) {
  CElement* target = CElement::FindFocusableForward(node.Element());
  // The search goes on into the node's siblings.
  if (!target || !node.element->Contains(target)) return false;
  // The change of focus can make an edit box commit, and its handler may destroy the target or
  // move the focus on. The result therefore tells where the focus ended up.
  const WeakElement wanted = target;
  GetApplication().SetFocusAll(target);
  return wanted && GetApplication().GetFocusItem(FOCUS_CURRENT) == wanted;
}

// Finds the deepest such node. If the focus is inside the root's element but in none of its
// children, the root itself is the answer.
MenuNode* FindFocusedNode(MenuNode& root) {
  const CElement* focused = GetApplication().GetFocusItem(FOCUS_CURRENT);
  if (!focused || !root.element || !root.element->Contains(focused)) return nullptr;
  for (const auto& child : root.children) {
    if (MenuNode* found = FindFocusedNode(*child)) return found;
  }
  return &root;
}

void ChangeNodeText(MenuNode& node, std::u16string_view text) {
  if (node.item->shownValue != TypedValue::Text(text)) RefreshNodeTree(node.SetText(text));
}
