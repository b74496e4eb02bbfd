// Saving, leaving and the special controls, with the text view's own message boxes.
#pragma once

#include "engine/exit_actions/exit_action_codes.h"
#include "engine/setup_data/records.h"
#include "platform/uefi/setup_services.h"

// Each is true when it was confirmed and carried out. The user has been told of a failure.
bool SaveChanges(const MessageRecord* confirmation = nullptr);
bool SaveChangesAndReset();
bool ConfirmDiscardAndExit();

// Asks first, and ends the view's loop for the actions that leave setup.
void RunTextExitAction(uint16_t code);
void ShowTextViewHelp();
// False when the question is no special control. May give the question a new target page.
bool HandleSpecialQuestion(QuestionRecord& question);
