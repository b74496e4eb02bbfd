// The faces that labels draw with: up to three font files, loaded while setup is open. Each is read from the firmware
// volumes, or else by its file name from the machine's file systems.
#pragma once

#include "kit/typeface.h"
#include "platform/uefi/base.h"

inline constexpr EFI_GUID GuiFontFile1Guid = Guid("10131007-9EDD-469F-A07A-6D875C1FF85F");
inline constexpr EFI_GUID GuiFontFile2Guid = Guid("5C617E2E-B148-41C2-A6BA-886BC6A09420");
inline constexpr EFI_GUID GuiFontFile3Guid = Guid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1");
// The glyphs of the first font at the pages' text sizes, rasterised at build time (see kit/glyph_masks.h).
inline constexpr EFI_GUID GuiGlyphMasks1Guid = Guid("741C7890-91D3-46DE-9FFB-48F2B7830834");

// Loads the files that exist, in order, as the kit's fallback chain. It first hands the kit the file layer, from which
// the kit reads its own faces.
void LoadGuiResources();
// Destroys the faces, which empties the fallback chain and the glyph cache.
void ReleaseGuiResources();

// The face of that font file, else the first one loaded, else null, which a paint takes as the default face.
// Ask again for every paint: the pointer is good only until ReleaseGuiResources.
kit::Typeface* FindGuiTypeface(const EFI_GUID* fontFile = nullptr);
