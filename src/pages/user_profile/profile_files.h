// The files of the user-profile page: loading and saving a profile, and the readable list of all settings. Each action
// asks what it needs to know and tells the user how it ended.
#pragma once

#include "pages/files/file_systems.h"
#include "platform/uefi/setup_services.h"

void LoadProfile(const FileSystemList& volumes, const std::u16string& path, UserProfileCallback callback);
// These two make a file in the folder, whose path ends with a backslash.
void SaveProfile(const FileSystemList& volumes, const std::u16string& folder, UserProfileCallback callback);
void SaveSettingsText(const FileSystemList& volumes, const std::u16string& folder);
