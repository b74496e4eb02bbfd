// Tells the user that the forms are larger than the engine is meant for. Parsing goes on.
#pragma once

void ReportParseLimit(const char16_t* message);
