// Carries the build-time pages over into the working copy.
#pragma once

#include "platform/uefi/base.h"

// Starts the working copy's pages, page 0 first. A page whose form set is in FormSetRecords is pointed at that package,
// and one whose form set is absent stays without a handle. A form set that has changed since the build is parsed from
// its IFR instead, and its build-time pages are dropped.
EFI_STATUS AdoptBuildTimePages();
