// Which tree is on screen, and which the user returns to. A tree comes on screen only through ShowNodePage, on top of
// those shown before. These pointers become null when what they point to is destroyed.
#pragma once

#include "pages/menu/menu_node.h"

// Brings the tree on screen, with the focus on `focusItem` if that is not null, and returns the tree's item.
MenuItem* ShowNodePage(MenuNode* node, MenuItem* focusItem);

// What one run of the front end owns, from GraphicalSetupEntry to its end.
struct SetupSession {
  // The tree shown last.
  MenuNode* shownPage = nullptr;
  // The page that the user is on, and the item to focus there. Dialogs and tool pages leave them alone.
  MenuNode* activePage = nullptr;
  MenuItem* activeFocus = nullptr;
  // Cleared while a date or time editor is open, so that the clock's ticking does not overwrite the edit.
  bool refreshTickEnabled = true;
  // Set once a page has had the engine load its forms and variables, which the end of setup then frees.
  bool setupDataLoaded = false;
};

// Owned by GraphicalSetupEntry, for as long as the front end runs; null outside it. Widget events, the handlers of
// pages and the destructors of nodes are called with no argument of ours, so they find the run here.
inline SetupSession* RunningSetup = nullptr;

// The tree shown last; null outside a run.
inline MenuNode* ShownPage() { return RunningSetup ? RunningSetup->shownPage : nullptr; }

// The active page and its focus, held so that a tree destroyed meanwhile leaves nothing to go back to.
struct ActiveView {
  Ref<MenuItem> page;
  Ref<MenuItem> focus;
};
ActiveView CurrentActiveView();
// Makes a view taken before the active one again, without showing it. False when its page is gone.
bool RestoreActiveView(const ActiveView& view);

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
