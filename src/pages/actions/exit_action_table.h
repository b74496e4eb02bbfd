// What the controls of the Exit page do. Each action asks first, and returns while the question is on screen.
#pragma once

#include <cstdint>

// Runs the action that a special control's key stands for. A key without one does nothing.
void RunExitAction(uint16_t code);

void OnSaveExitAction();
void OnDiscardExitAction();
void OnResetNoSaveAction();
void OnSaveValuesAction();
void OnLoadPreviousAction();
void OnLoadDefaultsAction();
void OnSaveUserDefaultsAction();
void OnRestoreUserDefaultsAction();

// For a boot that must wait until the changes are in force.
void ConfirmSaveAndReset();
// Escape on a top-level page.
void ConfirmLeaveAdvancedMode();

// Stores every setting. When that fails the user has been told, and the edits are still in the cache.
[[nodiscard]] bool SaveAllSettings();
// Shows the active page with every value read again.
void RefreshPagesAfterAction();
