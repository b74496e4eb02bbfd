// Finds files and sections in an update image: a run of firmware volumes, which may lie inside each other and be
// compressed. The image is anybody's, so no size in it is trusted, and both nesting and expansion are bounded.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/base.h"

// A file or a section, with its header.
struct ImagePart {
  ByteSpan bytes;
  PoolBuffer storage;  // holds the bytes when they had to be expanded; otherwise they lie in the image
};

EFI_STATUS FindFfsFile(ByteSpan image, const EFI_GUID& name, ImagePart& file);
// In the image's file of that name or, without a name, in `data` as a run of sections.
EFI_STATUS FindFfsSection(ByteSpan data, const EFI_GUID* name, uint8_t type, ImagePart& section);

// What follows the header of a section that was found.
ByteSpan SectionData(ByteSpan section);

// The PE32 section of the image's update driver. The image may start with a capsule header.
EFI_STATUS FindUpdateDriver(ByteSpan image, ImagePart& section);
// Whether the image has a capsule header that claims more bytes than it has. The update driver is given no size, and
// would take the header's.
bool IsCutCapsule(ByteSpan image);
