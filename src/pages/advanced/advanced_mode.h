// Advanced Mode, the main screen: a tab for each top-level form, the form's rows, help and the hardware monitor.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

// The first call of a run loads the engine's forms and variables, and fails when they cannot be loaded.
EFI_STATUS EnterAdvancedMode();
// Puts back the language that was saved last.
void LeaveAdvancedMode();

// Null until Advanced Mode has been entered.
MenuNode* AdvancedPageNode();
bool IsAdvancedPageShown();
// The form that it shows.
const PageRecord* CurrentSetupPage();

// Shows that form, building its rows on first use.
void ShowAdvancedPageById(uint16_t pageIndex);
// Gives the focus to the shown form's row that had it last, or to its first row.
void FocusCurrentForm();
// Evaluates the conditions and values of the shown form's rows again, after a variable changed.
void RefreshCurrentPage();
