/*
 * Writes the reset command, then stalls forever, as the function must not return.
 */
#include "pages/machine_reset.h"

#include "platform/firmware.h"
#include "platform/hardware.h"

void FullReset() {
  IoWrite8(RESET_CONTROL_PORT, RESET_CONTROL_FULL_RESET_NOW);
  for (;;) BootServices()->Stall(1000);
}
