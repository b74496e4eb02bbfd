// The board's side of the tuning wizard: what it would gain, and the settings that bring it.
#pragma once

namespace board {

void InstallTuningEstimate();

}  // namespace board
