// The update over the Internet, as a run of dialogs over the page of ZY Flash.
#pragma once

void EnterInternetUpdate();
// A link stays up until it fails or setup ends.
bool IsOnline();
