// Moves a question's value between the variable cache and its store.
#pragma once

#include "engine/setup_data/records.h"
#include "platform/uefi/runtime_services.h"

// Brings the cached value up to date with the store; when it already is, asks the question's driver to RETRIEVE.
EFI_STATUS ReadControlValue(const QuestionRecord& question);

// The question says where its value lives: the clock, the wake-up alarm or its variable. From a variable, only the
// question's own half of `time`, the date or the time of day, is read or written.
EFI_STATUS GetDateTimeValue(const QuestionRecord& question, EFI_TIME& time);
EFI_STATUS SetDateTimeValue(const QuestionRecord& question, const EFI_TIME& time);

// Stores, or takes back from the store, the values of a page and of every page that it leads to. A failure does not
// end the walk; the first one is returned.
EFI_STATUS SubmitPageValues(size_t pageIndex);
EFI_STATUS DiscardPageValues(size_t pageIndex);
