// ZY System Tuning: steps through the profiles. The settings change only when the choice is applied.
#pragma once

#include <optional>

#include "pages/menu/menu_node.h"

class ZyTuningPanel {
 public:
  explicit ZyTuningPanel(MenuNode& page);

  void SetVisible(bool visible);
  // The button that steps through the profiles, unless the panel is hidden.
  MenuNode* Chooser();
  // Drops a choice that has not been applied.
  void ReadZyProfile();
  // Does nothing until the panel has been on screen.
  void ShowZyProfile();
  void Apply() const;

 private:
  void SelectNextZyProfile();
  void SelectPreviousZyProfile();
  void Select(int profile);

  MenuNode& panel_;
  int count_ = 0;
  int current_ = 0;
  std::optional<int> shown_;
};
