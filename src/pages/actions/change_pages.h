// The two dialogs that list changed settings: those about to be saved, and those saved last.
#pragma once

// Its "Ok" saves everything, stores the log and resets the machine.
void ShowSaveChangeList();
void OpenLastModifiedPage();
