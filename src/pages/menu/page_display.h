// Which tree is on screen, and which the user returns to. A tree comes on screen only through ShowNodePage, on top of
// those shown before. These pointers become null when what they point to is destroyed.
#pragma once

#include "pages/menu/menu_node.h"

// Brings the tree on screen, with the focus on `focusItem` if that is not null, and returns the tree's item.
MenuItem* ShowNodePage(MenuNode* node, MenuItem* focusItem);

// The tree shown last.
inline MenuNode* ShownPageNode = nullptr;
// The page that the user is on, and the item to focus there. Dialogs and tool pages leave them alone.
inline MenuNode* ActivePage = nullptr;
inline MenuItem* ActiveFocus = nullptr;

// Without an item to focus, the focus goes back to where it was when the page was last covered.
void ShowActivePage();
// Makes the page the active one and shows it.
void ActivateNodePage(MenuNode& page, MenuItem* focusItem = nullptr);
// What Escape does in a dialog: ends its modal loop or, when none runs, shows the active page.
void DismissDialog();

// A black page, the backdrop when no other is there.
MenuNode& BlankPageNode();

// Has every tree that is on screen or beneath it ask its items again when it is next refreshed or shown: after the
// language or many settings changed.
void RefreshMainPageTrees();
