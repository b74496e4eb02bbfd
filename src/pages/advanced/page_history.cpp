#include "pages/advanced/page_history.h"

#include "pages/menu/page_lookup.h"

void PageHistory::Push(uint16_t leftPage, uint16_t targetPage) {
  for (size_t i = steps_.size(); i-- > 0;) {
    const uint16_t page = steps_[i].leftPage;
    if (page != leftPage && page != targetPage) continue;
    steps_.resize(page == targetPage ? i : i + 1);
    return;
  }
  steps_.push_back({leftPage, TopLevelFormOf(targetPage)});
}

std::optional<uint16_t> PageHistory::Back(uint16_t page) {
  const uint16_t topLevelForm = TopLevelFormOf(page);
  for (size_t i = steps_.size(); i-- > 0;) {
    const Step step = steps_[i];
    if (step.topLevelForm != topLevelForm) continue;
    steps_.erase(steps_.begin() + i);
    if (step.leftPage != page && FindPageById(step.leftPage)) return step.leftPage;
  }
  return std::nullopt;
}
