// What an edit box shows for a number that it refuses.
#pragma once

struct WidgetContext;

// Tells the user that a typed number was refused, then shows the page again with the focus on the edit box's item.
void ReportInvalidInputRange(WidgetContext* item);
