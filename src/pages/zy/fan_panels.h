// The fans' speeds with a turning dial for each, and the curve of the processor's fan.
#pragma once

#include "pages/menu/menu_node.h"
#include "pages/system_info/board_info.h"

class ZyFanPanels {
 public:
  enum class Dials { Stopped, Running };

  explicit ZyFanPanels(MenuNode& page);

  // These need the page to have been shown.
  void ReadAll();
  // After the last fan, the dials follow the new speeds.
  void ReadNext();
  void UpdateZyFanDials(Dials dials);
  // Does nothing before that.
  void RefreshChart();

 private:
  struct Row {
    SummaryItem item;
    bool pumpsWater;
    MenuNode* dial;
    MenuNode* speed;
    int32_t reading = 0;
  };

  void BuildZyFanList(MenuNode& panel);
  void BuildChart(MenuNode& panel);
  static void Read(Row& row);

  std::vector<Row> rows_;
  size_t next_ = 0;
  MenuNode* chart_ = nullptr;
};
