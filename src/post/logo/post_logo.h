// The logo of a quiet boot, with the badges of other drivers, the BGRT and the key prompt.
#pragma once

#include "post/logo/post_graphics.h"

// Whether the user asked for the logo scaled into the logo box, in the monitor's own mode.
bool IsScaledLogoSelected();
// Screens of this size get the key prompt as a picture: the console font would be too small to read.
bool IsLargeScreen(PixelSize screen);

// The logo, the OEM badges, the BGRT and the key prompt.
void DrawPostLogo();
