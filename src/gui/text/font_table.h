// The faces that labels draw with: up to three font files from the firmware volumes, loaded while setup is open.
#pragma once

#include "kit/typeface.h"
#include "platform/uefi/base.h"

inline constexpr EFI_GUID GuiFontFile1Guid = {
    0x10131007, 0x9EDD, 0x469F, {0xA0, 0x7A, 0x6D, 0x87, 0x5C, 0x1F, 0xF8, 0x5F}};
inline constexpr EFI_GUID GuiFontFile2Guid = {
    0x5C617E2E, 0xB148, 0x41C2, {0xA6, 0xBA, 0x88, 0x6B, 0xC6, 0xA0, 0x94, 0x20}};
inline constexpr EFI_GUID GuiFontFile3Guid = {
    0xF1D5B606, 0xABF8, 0x4DD1, {0x93, 0xF3, 0x16, 0x5E, 0xFB, 0x07, 0xC8, 0xA1}};

// Loads the files that exist, in order, as the kit's fallback chain.
void LoadGuiResources();
// Destroys the faces, which empties the fallback chain and the glyph cache.
void ReleaseGuiResources();

// The face of that font file, else the first one loaded, else null, which a paint takes as the default face.
// Ask again for every paint: the pointer is good only until ReleaseGuiResources.
kit::Typeface* FindGuiTypeface(const EFI_GUID* fontFile = nullptr);
