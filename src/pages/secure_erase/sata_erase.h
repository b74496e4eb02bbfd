// Erases a SATA drive with the ATA security commands: it gets a temporary password, which the erase removes again.
#pragma once

#include "pages/secure_erase/erase_device.h"

// Rotating disks, and drives that do not answer, are left out.
void AppendSataDevices(EraseDeviceList& devices);
