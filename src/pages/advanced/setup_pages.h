// The forms on the Advanced Mode page: their tabs, their rows, and the moves from one to another. Only InitAdvancedPage
// may be called before Advanced Mode has been entered.
#pragma once

#include "engine/setup_data/records.h"
#include "pages/menu/menu_node.h"

struct ControlRow;

// Builds the page with its tabs and the top-level forms. False when no form can be shown.
bool InitAdvancedPage();
// Shows the page on the tab that was shown last, which at first is Main.
void ShowAdvancedPage();

// Selects the tab of that top-level form, without a slide.
void FocusTab(uint16_t formId);
void GoToLinkedPage(uint16_t leftPage, uint16_t targetPage);
// Builds the shown form's rows again, after a list changed.
void SyncShownPageRows();
// Gives the focus to the question's row on the shown form, and scrolls to it.
bool FocusQuestionRow(const QuestionRecord& question);

void OnRowFocus(const ControlRow& row, bool gained);
