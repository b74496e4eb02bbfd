// The whole driver on the virtual board, driven as a user would: by what is written on the screen.
//
//   SetupRig rig;
//   rig.OpenSetup();
//   rig.OpenTab(u"Tuning");
//   rig.EnterNumber(u"BCLK Frequency (MHz)", u"105");
//   rig.Press(sandbox::key::F10);
//   EXPECT_TRUE(rig.Shows(u"[100]->[105]"));
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/menu/menu_node.h"
#include "sandbox/machine.h"

class SetupRig {
 public:
  // The machine is off: add drives and variables, then call OpenSetup.
  explicit SetupRig(sandbox::Resolution mode = {1024, 768});

  // Powers on, or cycles the power, and presses DEL.
  void OpenSetup();
  // Has the driver's entry run, then starts setup alone. It returns to the test when it is left.
  void StartSetup();
  // Waits for slides and scrolls to end.
  void Settle();

  void Press(sandbox::Key key, int times = 1);
  void Type(std::u16string_view text);

  // The texts that can be seen on the shown page, in drawing order, without colour escapes.
  std::vector<std::u16string> Texts();
  // Whether one of them contains `part`.
  bool Shows(std::u16string_view part);
  // The visible label with just that text on the shown page, the topmost if there are several. It may be scrolled away.
  CElement* Find(std::u16string_view text);
  // The first text in the focused widget's row or, outside a row, in the widget.
  std::u16string FocusedText();
  // What the row of that prompt shows last: its value.
  std::u16string ValueOf(std::u16string_view prompt);
  // The row's last node.
  MenuNode* ValueNode(std::u16string_view prompt);

  // With the pointer.
  void Hover(std::u16string_view text);
  void Click(std::u16string_view text);
  void Click(const CElement* element);
  void OpenTab(std::u16string_view title) { Click(title); }

  // With the keys. Focus walks the form from its top; the others call it first.
  void Focus(std::u16string_view text);
  void Activate(std::u16string_view text);
  void EnterNumber(std::u16string_view prompt, std::u16string_view digits);
  void Choose(std::u16string_view prompt, std::u16string_view option);

  // Into build/sandbox/screenshots.
  void Screenshot(std::string_view name);

  sandbox::Machine machine;

 private:
  bool poweredOn_ = false;
};
