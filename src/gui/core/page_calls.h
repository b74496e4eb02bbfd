// What the framework asks of the setup pages, which define these. It asks only after a page has asked it to, so the
// framework also runs without any page.
#pragma once

#include <cstdint>

struct MenuItem;
struct MenuNode;
struct WidgetContext;

// Brings the tree on screen, with the focus on `focusItem` if that is not null, and returns the tree's item.
MenuItem* ShowNodePage(MenuNode* node, MenuItem* focusItem);

// Tells the user that a typed number was refused, then shows the page again with the focus on the edit box's item.
void ReportInvalidInputRange(WidgetContext* item);

// The numbers are those of the hosted drawing client.
enum InputPanelMode : uint32_t { INPUT_PANEL_OFF = 0, INPUT_PANEL_DIGITS = 1, INPUT_PANEL_FULL = 3 };

// The on-screen keyboard of the edit boxes.
class CInputPanel {
 public:
  // Starts the client and brings its window up, if there is a client. INPUT_PANEL_OFF leaves its mode as it is.
  virtual void Open(InputPanelMode mode) = 0;
  // Takes down a window that Open brought up.
  virtual void Close() = 0;
  virtual bool IsPointerHeldInside() const = 0;

 protected:
  ~CInputPanel() = default;
};

// Null until the pages offer one.
inline CInputPanel* InputPanel = nullptr;
