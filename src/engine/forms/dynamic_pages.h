// Adds, removes and replaces form sets in the working copy while setup runs.
//
// A removal starts a replacement: until it ends, a form set of the same handle takes over the page indexes of the
// removed forms wherever form id and number of questions agree.
#pragma once

#include "engine/setup_data/records.h"

// Parses the package, loads its variables and has its pages built. Without a package it is exported now. Ends a
// replacement.
void AddDynamicPageSet(EFI_HII_HANDLE handle, Ref<IfrBuffer> package);

// Takes the form set's pages out of use and lowers "DynamicPageCount" if it was counted.
void UpdateDynamicPageCount(EFI_HII_HANDLE handle);

// When the page on screen has been removed, shows the dynamic page parent. The replacement goes on.
void LeaveRemovedPage();

// Ends a replacement. EFI_UNSUPPORTED without a working copy.
EFI_STATUS ResetDynamicPageState();
// Ends a replacement without a word to the pages.
void AbandonReplacement();
