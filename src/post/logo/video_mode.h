// Chooses the graphics mode of the power-on screen.
#pragma once

#include <cstddef>

// Of equally close modes the last one wins. Does nothing without a graphics output.
void SetClosestGraphicsMode(size_t width, size_t height);

// Sets the mode that suits the monitor when the logo is shown scaled, and clears the screen.
void SelectPostVideoMode();
