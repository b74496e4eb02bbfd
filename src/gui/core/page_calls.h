// What the framework asks of the setup pages, which define these. It asks only after a page has asked it to, so the
// framework also runs without any page.
#pragma once

struct MenuItem;
struct MenuNode;

// Brings the tree on screen, with the focus on `focusItem` if that is not null, and returns the tree's item.
MenuItem* ShowNodePage(MenuNode* node, MenuItem* focusItem);
