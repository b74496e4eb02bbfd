// The graphical framework on the sandbox, without the setup pages: a screen, fonts, pictures, keys and a pointer, with
// the message loop running. The loop rests between the test's calls, so a test may change widgets directly:
//
//   TEST_F(ButtonTest, ReportsAClick) {
//     auto* button = Place<CButton>(page, 10, 10, 130, 35, {{ATTR_FOCUSABLE, true}});
//     Listen(button);
//     Click(button);                        // or machine.Press(key::ENTER), machine.Drag(...), machine.RunFor(100)
//     EXPECT_THAT(TakeEventCodes(), ElementsAre(EVENT_CLICK));
//     Screenshot("button");                 // build/sandbox/screenshots/button.png
//   }
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "gui/containers/root_control/root_control.h"
#include "gui/core/widget.h"
#include "sandbox/machine.h"

namespace key = sandbox::key;

class GuiRig {
 public:
  static constexpr kit::Color PAGE_COLOR = 0xFF202124;

  // The mode must be one of the machine's.
  explicit GuiRig(sandbox::Resolution mode = {DESIGN_WIDTH, DESIGN_HEIGHT});
  ~GuiRig();

  // Creates a widget as a page does: it applies the bounds, then the attributes, puts the widget into the normal state
  // and enters it into the focus order if it is focusable.
  template <typename T>
  T* Place(CElement* parent, int x, int y, int width, int height, std::initializer_list<AttributeRecord> more = {}) {
    T* widget = parent->Add<T>();
    Prepare(widget, {x, y, x + width, y + height}, more);
    return widget;
  }

  // Gives the widget `context` and a callback that appends to `events`.
  void Listen(CWidget* widget);
  std::vector<WidgetEventCode> TakeEventCodes();

  void Focus(const CControl* control);
  static CElement* Focused();
  // At the middle of the element.
  void Hover(const CControl* control);
  void Click(const CControl* control, sandbox::Button button = sandbox::Button::LEFT);

  // Runs the few passes (1 ms each) that bring a change to the display. The machine's input calls do so themselves.
  void Settle();
  // These two settle first. A pixel is 0xRRGGBB.
  uint32_t Pixel(int x, int y);
  std::string Screenshot(std::string_view name);
  // Takes the screenshot NAME, and expects the screen to be tests/gui/reference/NAME.png; see Screen::CompareWith.
  void ExpectPicture(std::string_view name);

  sandbox::Machine machine;
  CElement* page = nullptr;  // opaque, in PAGE_COLOR, as large as the screen; the cursor starts in its last pixel
  WidgetContext context;
  std::vector<WidgetEvent> events;

 private:
  void Prepare(CWidget* widget, const kit::IntRect& bounds, std::initializer_list<AttributeRecord> more);
};

class GuiTest : public testing::Test, public GuiRig {
 protected:
  using GuiRig::GuiRig;
};
