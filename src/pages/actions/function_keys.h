// The function keys. Their table, GuiHotKeyTable, is declared in post/page_calls.h; these also serve as buttons.
#pragma once

void OnHelpKey();
void OnSaveKey();
void OnDefaultsKey();
