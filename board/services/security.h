// The digest service, the TPM's facts, and the first state of the secure-boot key stores.
#pragma once

namespace board {

void InstallSecurityServices();

}  // namespace board
