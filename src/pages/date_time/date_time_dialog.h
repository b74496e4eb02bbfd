// The dialog that sets the real-time clock.
#pragma once

void OpenDateTimeDialog();
