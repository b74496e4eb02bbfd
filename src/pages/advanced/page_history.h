// The pages that the user left by following links, so that Back retraces those steps. Each tab has its own trail.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class PageHistory {
 public:
  // A link back to a page of the trail cuts the trail there.
  void Push(uint16_t leftPage, uint16_t targetPage);
  // Nothing when the trail of the page's tab is used up.
  std::optional<uint16_t> Back(uint16_t page);

 private:
  struct Step {
    uint16_t leftPage;
    uint16_t topLevelForm;  // of the page gone to
  };

  std::vector<Step> steps_;  // oldest first
};
