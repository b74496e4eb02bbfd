// One node of a tree inside a vertical list: a row with the bound value as its title, an arrow that expands it and an
// action picture under the pointer, and below the row its child nodes. Give it ATTR_AUTO_HEIGHT, and the pictures from
// "pictures/tree.h".
//
// Enter, or a click on the action picture, reports EVENT_CLICK with the number 0. Broadcast NOTIFY_EXPAND_ALL or
// NOTIFY_COLLAPSE_ALL to open or close a whole tree.
#pragma once

#include "gui/containers/container.h"
#include "gui/containers/tree_node_container/tree_layout.h"

class CVerticalListContainer;

class CTreeNodeContainer final : public CContainer {
 public:
  static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CTreeNodeContainer");
  static constexpr int ROW_HEIGHT = 23;

  explicit CTreeNodeContainer(CElement& parent);

  // ATTR_EXPANDABLE, ATTR_TREE_*, ATTR_LAYOUT_START_*, ATTR_LAYOUT_GAP_Y, and the title's font and alignment.
  void ApplyAttributes(AttributeList attributes) override;
  void SetValue(const TypedValue& value) override;
  // Only a node in the normal state is ever shown. Any state collapses the node, and hides a child node until its
  // parent is expanded.
  void SetState(WidgetState state) override;
  CElement* GetContentElement() override { return box_; }

  // These change the direct children only.
  void Expand() { SetExpanded(true); }
  void Collapse() { SetExpanded(false); }
  bool IsExpanded() const { return expanded_; }

  void Paint(CSurface& surface) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerButton3(const PointerEvent& /*event*/) override {}
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ActionCode action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnNotify(Notification code) override;

 private:
  void ApplyNodeAttribute(const AttributeRecord& attribute);
  void SetExpanded(bool expanded);
  void SetShown(bool shown);
  const kit::Bitmap* LoadPicture(uint16_t id) const;
  void FireNodeClick() { ReportEvent(EVENT_CLICK, uint32_t{0}); }

  bool IsSuppressed() const { return GetState() != WIDGET_NORMAL; }
  bool ShowsChildren() const { return expanded_ && expandable_ && !IsSuppressed(); }
  CVerticalListContainer* FindListAncestor() const;
  CTreeNodeContainer* FindParentNode() const;
  // The first unsuppressed node among `start` and its siblings in that direction.
  static CTreeNodeContainer* FindNode(const CElement* start, Direction direction);
  CTreeNodeContainer* PrevVisibleNode() const;
  CTreeNodeContainer* NextVisibleNode() const;
  // Gives the node that now has the focus; null at the end of the tree.
  CTreeNodeContainer* FocusAdjacentNode(Direction direction) const;
  void Page(Direction direction);
  void RevealRow();
  void ReturnToTopIfFirst();

  CElement* box_;
  CLabel* title_;
  CTreeLayout* layout_;
  CPendingCallback* heightWatch_ = nullptr;
  bool expandable_ = false;
  bool expanded_ = false;
  bool overAction_ = false;
  uint16_t collapsedImageId_ = 0;
  uint16_t expandedImageId_ = 0;
  uint16_t actionImageId_ = 0;
  uint16_t actionHoverImageId_ = 0;
};
