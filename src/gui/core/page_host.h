// What the framework asks of the setup pages. The pages implement these and hand them to the application; the framework
// asks only after a page has asked it to, so it also runs without any page.
#pragma once

#include <cstdint>

struct MenuItem;
struct MenuNode;
struct WidgetContext;

class CPageHost {
 public:
  // Brings the tree on screen, with the focus on `focusItem` if that is not null.
  virtual void ShowNodePage(MenuNode* node, MenuItem* focusItem) = 0;
  // Tells the user that a typed number was refused, then shows the page again with the focus on the edit box's item.
  virtual void ReportInvalidInputRange(WidgetContext* item) = 0;

 protected:
  ~CPageHost() = default;
};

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
