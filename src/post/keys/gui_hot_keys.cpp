#include "post/keys/gui_hot_keys.h"

#include "post/keys/key_actions.h"

bool DispatchGuiHotKey(const KeyCodeData& key, std::span<const GuiHotKey> table) {
  for (const GuiHotKey& row : table) {
    if (MatchKey(key, row.scanCode, row.character, row.shiftState)) row.handler();
  }
  return false;
}
