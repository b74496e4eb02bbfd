/*
 * Drives setup as a user would. Lookups walk the visible labels of the page given by ShownPage(),
 * and input methods turn the label found into a pointer position or a series of keys for the
 * simulated machine. Without a page the lookups give empty results or null. Focus is the base of
 * the key-driven methods, and the text overload of Click hands over to the element overload. Most
 * input ends in Settle, so that the next lookup sees the page at rest; Type and Hover leave that
 * to the caller.
 */
#include "pages/setup_rig.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/support/strings.h"
#include "gui/core/application.h"
#include "gui/text/label.h"
#include "pages/entry/graphical_setup.h"
#include "pages/menu/node_widgets.h"
#include "pages/menu/page_display.h"
#include "post/text/color_escape.h"

namespace {

constexpr uint64_t SETTLING_MS = 120;
// Bounds each direction of the walk in Focus, so a text that cannot be reached ends in a failed
// assertion and not in an endless loop.
constexpr int MAX_FOCUS_STEPS = 200;

// The text is a copy, but the element is borrowed from the page and must not be kept once the page
// may have changed.
struct ShownText {
  CElement* element;
  std::u16string text;
};

// Parents come before their children, and a hidden element cuts off its whole subtree, even if
// children in it are marked visible.
void CollectTexts(CElement* element, std::vector<ShownText>& texts) {
  if (!element || !element->IsVisible()) return;
  if (const auto* label = ControlOf<CLabel>(element); label && !label->GetText().empty()) {
    texts.push_back({element, StripColorEscapes(label->GetText())});
  }
  for (CElement* child : element->Children()) CollectTexts(child, texts);
}

std::vector<ShownText> TextsIn(const MenuNode* node) {
  std::vector<ShownText> texts;
  if (node) CollectTexts(node->Element(), texts);
  return texts;
}

MenuNode* NodeOf(const CElement* element) {
  MenuNode* found = nullptr;
  if (!element || !ShownPage()) return nullptr;
  ShownPage()->ForEach([&](MenuNode& node) {
    // There is no early exit: nested nodes can all contain the element, and the last one visited
    // is kept.
    if (node.element && node.element->Contains(element)) found = &node;
  });
  return found;
}

// A node whose parent also has a question is a part of that parent's row. Any other node stands
// for itself, and null passes through.
MenuNode* RowOf(MenuNode* node) {
  return node && node->item->question && node->parent->item->question ? node->parent : node;
}

}  // namespace

SetupRig::SetupRig(sandbox::Resolution mode) : machine({.modes = {mode}}) {}

void SetupRig::OpenSetup() {
  // The exchange returns the old flag while setting it, so the first call powers on and later ones
  // cycle the power. StartSetup sets the flag too.
  std::exchange(poweredOn_, true) ? machine.PowerCycle() : machine.PowerOn();
  machine.Press(sandbox::key::DELETE);
  ASSERT_TRUE(machine.RunUntil([] { return ShownPage() != nullptr; }, 10'000)) << "setup did not open";
  Settle();
}

void SetupRig::StartSetup() {
  poweredOn_ = true;
  if (!SetupHiiHandle) machine.LoadDriver();
  machine.Start([] { RunGraphicalSetup(); });
  Settle();
}

void SetupRig::Settle() {
  machine.RunFor(SETTLING_MS);
  // The application is asked only while the machine runs. A requested animation gets one further
  // wait, not a loop until it ends.
  if (machine.Running() && GetApplication().IsAppEventRequested(APP_EVENT_ANIMATE)) machine.RunFor(400);
}

void SetupRig::Press(sandbox::Key key, int times) {
  machine.Press(key, times);
  Settle();
}

void SetupRig::Type(std::u16string_view text) { machine.Type(text); }

std::vector<std::u16string> SetupRig::Texts() {
  std::vector<std::u16string> texts;
  for (const ShownText& shown : TextsIn(ShownPage())) texts.push_back(shown.text);
  return texts;
}

bool SetupRig::Shows(std::u16string_view part) {
  return std::ranges::any_of(Texts(), [&](const std::u16string& text) { return text.find(part) != text.npos; });
}

CElement* SetupRig::Find(std::u16string_view text) {
  CElement* found = nullptr;
  for (const ShownText& shown : TextsIn(ShownPage())) {
    // Later matches overwrite earlier ones, which is what makes the result the topmost label.
    if (shown.text == text) found = shown.element;
  }
  return found;
}

std::u16string SetupRig::FocusedText() {
  // Without a page or a focused node, null passes through RowOf and TextsIn, and the result is an
  // empty string.
  const auto texts = TextsIn(RowOf(ShownPage() ? FindFocusedNode(*ShownPage()) : nullptr));
  return texts.empty() ? u"" : texts.front().text;
}

MenuNode* SetupRig::ValueNode(std::u16string_view prompt) {
  MenuNode* row = RowOf(NodeOf(Find(prompt)));
  return row && !row->children.empty() ? row->children.back().get() : nullptr;
}

std::u16string SetupRig::ValueOf(std::u16string_view prompt) {
  const auto texts = TextsIn(ValueNode(prompt));
  return texts.empty() ? u"" : texts.front().text;
}

void SetupRig::Hover(std::u16string_view text) {
  const CElement* element = Find(text);
  ASSERT_TRUE(element) << "not on screen: " << UnicodeToAsciiDup(text);
  const kit::IntRect area = element->GetScreenRect();
  machine.MoveTo(area.left + area.Width() / 2, area.top + area.Height() / 2);
}

void SetupRig::Click(std::u16string_view text) {
  const CElement* element = Find(text);
  ASSERT_TRUE(element) << "not on screen: " << UnicodeToAsciiDup(text);
  Click(element);
}

// The element must not be null; the text overload asserts that before calling.
void SetupRig::Click(const CElement* element) {
  const kit::IntRect area = element->GetScreenRect();
  machine.Click(area.left + area.Width() / 2, area.top + area.Height() / 2);
  Settle();
}

void SetupRig::Focus(std::u16string_view text) {
  if (FocusedText() == text) return;
  for (int step = 0; step < MAX_FOCUS_STEPS && FocusedText() != text; ++step) {
    const CElement* before = GetApplication().GetFocusItem(FOCUS_CURRENT);
    machine.Press(sandbox::key::UP);
    // A key that leaves the focus where it was means that the top is reached, and the downward
    // walk can begin.
    if (GetApplication().GetFocusItem(FOCUS_CURRENT) == before) break;
  }
  for (int step = 0; step < MAX_FOCUS_STEPS && FocusedText() != text; ++step) machine.Press(sandbox::key::DOWN);
  Settle();
  ASSERT_TRUE(FocusedText() == text) << "the keys do not reach " << UnicodeToAsciiDup(text);
}

void SetupRig::Activate(std::u16string_view text) {
  Focus(text);
  Press(sandbox::key::ENTER);
}

void SetupRig::EnterNumber(std::u16string_view prompt, std::u16string_view digits) {
  Focus(prompt);
  Type(digits);
  Press(sandbox::key::ENTER);
}

void SetupRig::Choose(std::u16string_view prompt, std::u16string_view option) {
  Activate(prompt);
  const MenuNode* node = ValueNode(prompt);
  const auto* data = node ? node->Widget()->GetValueData<OptionsData>() : nullptr;
  ASSERT_TRUE(data) << UnicodeToAsciiDup(prompt) << " has no options";
  const auto place = std::ranges::find(data->options, option);
  ASSERT_TRUE(place != data->options.end()) << "no option " << UnicodeToAsciiDup(option);
  // The position in the options becomes a number of steps from the top: the third option has index
  // 2, so HOME is followed by two DOWN keys, whichever option was selected before.
  const int index = static_cast<int>(place - data->options.begin());
  machine.Press(sandbox::key::HOME);
  machine.Press(sandbox::key::DOWN, index);
  Press(sandbox::key::ENTER);
}

void SetupRig::Screenshot(std::string_view name) {
  Settle();
  machine.Screen().Screenshot(name);
}
