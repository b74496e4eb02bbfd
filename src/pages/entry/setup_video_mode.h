// The front end is laid out for a screen 1024 pixels wide.
#pragma once

// Selects the graphics mode that is 1024 pixels wide, when the display has one.
void SelectGopMode1024();
