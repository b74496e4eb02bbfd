// Parses one forms package into pages of the working copy.
#pragma once

#include <span>

#include "engine/forms/form_sets.h"

// A form takes over the one of `freePages` that has its form id and as many questions; any other is appended.
// EFI_ABORTED for a form set that is no dynamic page set: one of a foreign class, which adds nothing, and the driver
// health form set. After other failures the pages before the fault stay.
EFI_STATUS ParseFormsPackage(FormSetRecord& formSet, std::span<const uint16_t> freePages = {});
