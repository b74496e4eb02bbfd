// What the controls of the Exit page do. Each action asks first, and returns while the question is on screen.
#pragma once

#include <cstdint>
#include <string_view>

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
// Says what went wrong in a save or a reload. The drivers were called back in it and may have changed their variables
// behind the box, so the Advanced Mode asks them again when the user has read it.
void ReportActionError(std::u16string_view text);
// Shows the active page with every value read again.
void RefreshPagesAfterAction();
