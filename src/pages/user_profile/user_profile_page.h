// The user-profile page, which setup services open for a driver that keeps profiles.
#pragma once

#include "platform/uefi/setup_services.h"

// Shows the user-profile page until the user leaves it, then the page before it. False at once without a USB drive.
bool RunUserProfilePage(UserProfileCallback callback);
