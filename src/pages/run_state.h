// State that lives for one run of the front end. A feature keeps its trees and variables in a struct of its own:
//
//   struct SearchState { std::unique_ptr<MenuNode> page; std::u16string query; };
//   RunState<SearchState>().query.clear();
//
// It is made on first use and destroyed when the front end ends, newest first, while the screen still exists.
#pragma once

#include <functional>
#include <utility>

// Runs `work` once, when the front end ends. For state that cannot live in a RunState.
void AtFrontEndExit(std::function<void()> work);
void EndRunStates();

template <typename T>
T& RunState() {
  // Owned by the run of the front end that made it, which deletes it at its end. A function's static, so that each
  // feature's state is found by its type alone from handlers that get no argument of ours.
  static T* state = nullptr;
  if (!state) {
    state = new T();
    AtFrontEndExit([] { delete std::exchange(state, nullptr); });
  }
  return *state;
}
