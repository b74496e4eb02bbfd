// "BiosEventLog", the record of the last save that changed anything: terminated UCS-2 strings without gaps, a time
// stamp before each block of change lines.
#pragma once

#include <string>
#include <vector>

// Returns the present change lines and, when there are any, adds them to this run's log as a new block.
std::vector<std::u16string> BuildChangeLog();
// Replaces the stored log, unless this run's is empty.
void StoreChangeLog();
// The stored lines as a list can show them. The operating system can write the log too, so they are bounded in length
// and number.
std::vector<std::u16string> ReadStoredChangeLog();
// The clock's date and time as this log and the exported settings head their lines: "[2025/12/18 09:30:05]".
std::u16string SettingsTimeStamp();
