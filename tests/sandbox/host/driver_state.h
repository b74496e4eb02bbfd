// Puts the globals of the driver and the board back as they are when the image has just been loaded.
#pragma once

namespace sandbox {

void RenewDriverState();

}  // namespace sandbox
