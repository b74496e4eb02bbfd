// Questions with a REFRESH_ID: when their driver signals that event group, they are read again and called back.
#pragma once

#include "engine/setup_data/records.h"

// The record must stay in place until its event is closed.
EFI_STATUS CreateRefreshEvent(const QuestionRecord& question);
void CloseRefreshEvents(EFI_HII_HANDLE handle);
void CloseAllRefreshEvents();
