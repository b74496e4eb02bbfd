// A UEFI shell expects a clean text console, but starts like any boot program: its protocol gives it away.
#pragma once

// Until it has fired, or is stopped.
void WatchForShellStart();
void StopWatchingForShell();
