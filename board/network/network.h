// What the board adds to each network controller: the old IP4 Config protocol, and the PPPoE shim.
#pragma once

namespace board {

void InstallNetwork();

}  // namespace board
