// The start page: five buttons that the user can put into any order. Leaving Advanced Mode without saving ends here.
#pragma once

// Makes it the active page.
void ShowStartPage();
// Stores the order of its buttons. For the actions that save and leave setup.
void SaveStartPageLayout();
