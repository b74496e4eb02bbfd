// What is installed, and the processor's temperature history, core voltage and the motherboard's temperature.
#pragma once

#include "pages/menu/menu_node.h"

class ZyInfoPanels {
 public:
  explicit ZyInfoPanels(MenuNode& page);

  // Takes every reading, for a page that has just been shown.
  void ReadAll();
  // Takes the next in turn, so that no pass of the loop waits for all the slow sensors.
  void RefreshZyMonitor();

 private:
  void ReadTemperatures();

  MenuNode& panels_;
  bool temperaturesNext_ = false;
};
