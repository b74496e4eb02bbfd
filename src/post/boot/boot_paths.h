// Turns the short forms of a boot option's device path into something that can be loaded.
#pragma once

#include <optional>
#include <string_view>

#include "engine/support/device_paths.h"

inline constexpr std::u16string_view REMOVABLE_MEDIA_FILE = u"\\EFI\\BOOT\\BOOTX64.EFI";

// The handle with that protocol that lies furthest along the path; null when none lies on it.
EFI_HANDLE LocatePathHandle(const EFI_GUID& protocol, const EFI_DEVICE_PATH_PROTOCOL* path);
bool IsPartition(EFI_HANDLE handle);

// Nothing unless the path begins with a hard-drive node and that partition is present.
std::optional<DevicePath> ExpandHardDrivePath(const EFI_DEVICE_PATH_PROTOCOL* shortPath);
// For a path that begins with a USB class or WWID node: a file system of such a device whose removable-media file
// loads. Otherwise null.
EFI_HANDLE FindUsbRemovableMedia(const EFI_DEVICE_PATH_PROTOCOL* path);
// The file system on which to look for the removable-media file when the path itself does not load, or null.
EFI_HANDLE FindRemovableMedia(const EFI_DEVICE_PATH_PROTOCOL* path);

// The file on the file system at `index`, which moves on; nothing past the last one.
std::optional<DevicePath> NextFileSystemFilePath(size_t& index, std::u16string_view name);

// Loads a boot program. On failure `image` is null and nothing stays loaded.
EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE& image);
