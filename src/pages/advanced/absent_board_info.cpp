// What the pages see in a build that links no providers of board information.
#include "pages/system_info/board_info.h"

[[gnu::weak]] extern const BoardInfoProviderTable BoardInfoProviders = [] {
  BoardInfoProviderTable table = {};
  table.BuildSystemSummaryText = [](SummaryItem) { return std::optional<SummaryText>(); };
  table.IsDramInfoItem = [](uint16_t) { return std::optional<DramInfoKind>(); };
  return table;
}();
[[gnu::weak]] void PrepareBoardInfo() {}
[[gnu::weak]] bool IsPageSlideEnabled() { return true; }
