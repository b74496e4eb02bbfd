#include "pages/run_state.h"

#include <vector>

namespace {

std::vector<std::function<void()>> exitWork;

}  // namespace

void AtFrontEndExit(std::function<void()> work) { exitWork.push_back(std::move(work)); }

void EndRunStates() {
  // One at a time, as a destructor may bring another state back to life.
  while (!exitWork.empty()) {
    const auto work = std::move(exitWork.back());
    exitWork.pop_back();
    work();
  }
  std::vector<std::function<void()>>().swap(exitWork);
}
