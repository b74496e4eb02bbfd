// Gives a menu tree its widgets and keeps them in step with the items. To change what is on screen, raise the dirty
// levels of the nodes concerned and call RefreshNodeTree; ShowNodePage does all of this for a whole page.
#pragma once

#include "pages/menu/menu_node.h"

// The factory: makes the widget of that type as the parent's last child and returns its element. Null for None.
CElement* CreateNodeWidget(WidgetType type, CElement& parent);

// Makes and binds the widgets that the subtree lacks. The node is a root, or its parent has a widget.
void CreateNodeTreeWidgets(MenuNode& node);
void DestroyNodeWidgets(MenuNode& node);

enum class CleanNodes { Skip, Refresh };
// Does what each node's dirty level asks for. Refreshing a clean node puts its widget back into the focus order.
void RefreshNodeTree(MenuNode& node, CleanNodes clean = CleanNodes::Skip);

// Has the next refresh ask every item of the subtree again.
void MarkNodeTreeDirty(MenuNode& node);
// Both steps: for a subtree whose items have changed.
void UpdateNodeTree(MenuNode& node);
// Shows the text at once. A live reading that is still the same costs no repaint.
void ChangeNodeText(MenuNode& node, std::u16string_view text);

TypedValue GetNodeDisplayValue(const MenuItem& item);
WidgetState GetItemConditionState(const MenuItem& item);
// Greyed also when the question is locked.
WidgetState GetQuestionState(const QuestionRecord& question);

// Gives the focus to the node's widget or, for a container, to its first child that takes it. False when none does.
bool FocusNode(MenuNode& node);
// The node of the tree whose widget has the focus.
MenuNode* FindFocusedNode(MenuNode& root);
