// The board's ImageResourceProtocol. An image set is a pack from tools/pack_pictures.py, in the firmware-volume file
// that has the set's GUID.
#pragma once

namespace board {

void InstallImageResources();

}  // namespace board
