/*
 * Runs the graphical framework on a simulated machine for as long as a test lasts. The constructor
 * sets up the board, screen, pointer and resources, builds an empty page and only then starts the
 * message loop; the destructor ends the loop before it takes the screen and resources down. In
 * between, input goes through the machine, reported events gather in `events`, and what reads the
 * screen settles first.
 */
#include "gui/gui_fixture.h"

#include "engine/hii/hii_strings.h"
#include "gui/core/cursor_control.h"
#include "gui/core/screen_buffer.h"
#include "gui/text/font_table.h"
#include "platform/firmware.h"
#include "platform/uefi/pointer_cursor.h"

namespace {

constexpr uint64_t SETTLING_MS = 4;

}  // namespace

GuiRig::GuiRig(sandbox::Resolution mode) {
  machine.InstallBoard();
  SetupHiiHandle = machine.AddDriverStrings();
  machine.Screen().SetMode(mode);
  // The pointer waits in the last pixel, for example (1919, 1079), and the drawn cursor is put at
  // the same place below.
  machine.MoveTo(mode.width - 1, mode.height - 1);

  SetLayoutScale(mode.width, mode.height);
  GetScreenBuffer().Reset(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(), mode.width, mode.height);
  auto* pointer = LocateProtocol<PointerCursorProtocol>();
  pointer->SetBounds(pointer, 0, 0, mode.width, mode.height);
  GetApplication().SetPointerAdapter(std::make_unique<PointerAdapter>(pointer));
  LocateProtocol<ImageResourceProtocol>()->OpenImageSet(&GuiImagePackGuid);
  LoadGuiResources();

  CRootControl& root = GetRootControl();
  root.BuildScreen(mode.width, mode.height);
  root.GetCursor()->GetElement()->SetPosition(mode.width - 1, mode.height - 1);
  page = root.GetPageLayer()->AddElement();
  page->SetSize(mode.width, mode.height);
  page->SetBackgroundColor(PAGE_COLOR);

  machine.Start([] { GetApplication().RunMessageLoop(); });
}

GuiRig::~GuiRig() {
  GetApplication().Quit();
  // A test may end inside any number of modal loops; this makes each of them return.
  GetApplication().SetProgressShowing(true);
  // Nothing that the loop may still use can go before this.
  machine.Finish();
  GetRootControl().DestroyScreen();
  ReleaseGuiResources();
}

void GuiRig::Prepare(CWidget* widget, const kit::IntRect& bounds, std::initializer_list<AttributeRecord> more) {
  std::vector<AttributeRecord> attributes = {
      {ATTR_X, bounds.left}, {ATTR_Y, bounds.top}, {ATTR_WIDTH, bounds.Width()}, {ATTR_HEIGHT, bounds.Height()}};
  attributes.insert(attributes.end(), more);
  widget->ApplyAttributes(attributes);
  widget->SetState(WIDGET_NORMAL);
  widget->Refresh();
}

void GuiRig::Listen(CWidget* widget) {
  // The widget keeps pointers into the rig, so it must not report after the rig is gone.
  widget->SetCallback(&context, [this](const WidgetEvent& event) { events.push_back(event); });
}

std::vector<WidgetEventCode> GuiRig::TakeEventCodes() {
  std::vector<WidgetEventCode> codes;
  // The exchange leaves `events` empty, so the next call returns only what was reported since.
  for (const WidgetEvent& event : std::exchange(events, {})) codes.push_back(event.code);
  return codes;
}

void GuiRig::Focus(const CControl* control) {
  GetApplication().SetFocusAll(control->GetElement());
  Settle();
}

CElement* GuiRig::Focused() { return GetApplication().GetFocusItem(FOCUS_CURRENT); }

void GuiRig::Hover(const CControl* control) {
  const kit::IntRect area = control->GetElement()->GetScreenRect();
  // Takes the element's place at the moment of the call: one from x = 10 to 140 is met at 75.
  machine.MoveTo(area.left + area.Width() / 2, area.top + area.Height() / 2);
}

void GuiRig::Click(const CControl* control, sandbox::Button button) {
  Hover(control);
  machine.ButtonDown(button);
  machine.ButtonUp(button);
}

void GuiRig::Settle() { machine.RunFor(SETTLING_MS); }

uint32_t GuiRig::Pixel(int x, int y) {
  Settle();
  return machine.Screen().Pixel(x, y);
}

std::string GuiRig::Screenshot(std::string_view name) {
  Settle();
  return machine.Screen().Screenshot(name);
}

void GuiRig::ExpectPicture(std::string_view name) {
  Screenshot(name);
  const std::string reference = SOURCE_ROOT "/tests/gui/reference/" + std::string(name) + ".png";
  // CompareWith returns a description of the difference, empty if there is none, so a failure
  // prints it.
  EXPECT_EQ(machine.Screen().CompareWith(reference, name), "");
}
