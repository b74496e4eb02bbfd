#include "faults/setup_invariants.h"

#include <algorithm>

#include "engine/forms/question_options.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/setup_data/question_ifr.h"
#include "engine/setup_data/setup_data.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_index.h"
#include "gui/core/application.h"
#include "gui/core/input_manager.h"
#include "gui/core/paint_manager.h"
#include "gui/text/label.h"
#include "kit/glyph_cache.h"
#include "sandbox/host/text.h"

namespace {

// Painting rounds to whole pixels; a line may reach this far past its box before the overhang shows.
constexpr int PIXEL_SLACK = 1;
constexpr size_t MAX_VALUE_WIDTH = sizeof(uint64_t);
// Dialogs inside dialogs come back this deep.
constexpr size_t MAX_EARLIER_FOCUS = 16;

std::string Describe(const CElement* element) {
  const kit::IntRect rect = element->GetScreenRect();
  return "at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " size " + std::to_string(rect.Width()) +
         "x" + std::to_string(rect.Height());
}

// What of the element the user can see: it and its ancestors are shown, and its clipping ancestors leave some of it.
kit::IntRect SeenRect(const CElement* element) {
  kit::IntRect seen = element->GetScreenRect().Intersection(GetPaintManager().GetScreenRect());
  for (const CElement* at = element; at; at = at->GetParent()) {
    if (!at->IsVisible() || at->GetEffectiveAlpha() == 0) return {};
    if (at != element && at->GetClipChildren()) seen = seen.Intersection(at->GetScreenRect());
  }
  return seen;
}

bool IsInTree(const CElement* element) {
  const CElement* root = GetInputManager().GetRoot();
  return root && root->Contains(element);
}

void CollectLabels(const CElement* element, std::vector<const CElement*>& labels) {
  if (!element->IsVisible()) return;
  if (ControlOf<CLabel>(element)) labels.push_back(element);
  for (const CElement* child : element->Children()) CollectLabels(child, labels);
}

std::string Quoted(std::u16string_view text) { return "\"" + sandbox::ToUtf8(std::u16string(text)) + "\""; }

// The value as the cache holds it, when the question keeps one of at most 64 bits in a variable.
std::optional<uint64_t> CachedValueOf(const QuestionRecord& question) {
  const size_t width = GetControlValueWidth(question);
  if (!IsStoredInVariable(question) || width == 0 || width > MAX_VALUE_WIDTH) return std::nullopt;
  uint64_t value = 0;
  if (ReadVariablePart(question.variableIndex, GetQuestionVarOffset(question), width, &value) != EFI_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

bool IsInRange(const QuestionRecord& question, uint64_t value) {
  // The language reads as its place in the table of languages, which no option of the question lists.
  if (question.variableIndex == VARIABLE_LANGUAGE) return value < Languages().table.size();
  // An order's rows take their options from the boot manager's lists only when their page is shown; elsewhere they
  // keep the form's own, and any option number of the list is a sound value.
  if (IsOrderVariable(question.variableIndex)) return true;
  switch (question.controlType) {
    case CONTROL_TYPE_NUMERIC: {
      const uint64_t minimum = GetQuestionMinimum(question.opcode), maximum = GetQuestionMaximum(question.opcode);
      return minimum > maximum || (value >= minimum && value <= maximum);
    }
    case CONTROL_TYPE_CHECKBOX: return value <= 1;
    case CONTROL_TYPE_POPUP: {
      const QuestionOptions shown = GetQuestionOptions(question);
      return shown.options.empty() ||
             std::ranges::any_of(shown.options, [&](const QuestionOption& option) { return option.value == value; });
    }
    default: return true;
  }
}

}  // namespace

void SetupInvariants::NoteStartingValues() {
  lastCache_.clear();
  startingValues_ = ValuesOutOfRange(nullptr);
}

std::vector<std::string> SetupInvariants::Check(std::span<const uint32_t> pixels, bool tabbed) {
  std::vector<std::string> findings;
  CheckScreen(pixels, findings);
  CheckFocus(tabbed, findings);
  CheckTexts(findings);
  ValuesOutOfRange(&findings);
  return findings;
}

void SetupInvariants::CheckScreen(std::span<const uint32_t> pixels, std::vector<std::string>& findings) const {
  constexpr uint32_t COLOUR = 0xFFFFFF;
  const bool blank =
      std::ranges::all_of(pixels, [&](uint32_t pixel) { return (pixel & COLOUR) == (pixels[0] & COLOUR); });
  if (pixels.empty() || blank) findings.push_back("the screen is blank");
}

// The pointer may scroll the focused row out of the view, as it would in any list, and the focus comes back there when
// a dialog closes; but wherever else the focus moves, the user must see it arrive.
void SetupInvariants::CheckFocus(bool tabbed, std::vector<std::string>& findings) {
  const CApplication& application = GetApplication();
  const CElement* focus = application.GetFocusItem(FOCUS_CURRENT);
  const bool moved = focus != lastFocus_ && std::ranges::find(earlierFocus_, focus) == earlierFocus_.end();
  if (focus != lastFocus_) {
    if (earlierFocus_.size() == MAX_EARLIER_FOCUS) earlierFocus_.erase(earlierFocus_.begin());
    earlierFocus_.push_back(std::exchange(lastFocus_, focus));
  }
  if (!focus) {
    // A question of the kind "Load Optimized Defaults?" opens with neither answer chosen, so that an Enter already on
    // its way confirms nothing; but Tab always finds something to focus.
    if (!tabbed) return;
    if (const CElement* could = application.GetFocusItem(FOCUS_FIRST_ENABLED); could && !SeenRect(could).IsEmpty()) {
      findings.push_back("nothing has the focus, though the element " + Describe(could) + " could take it");
    }
    return;
  }
  if (!IsInTree(focus)) findings.push_back("the focus is on an element that is not shown, " + Describe(focus));
  if (moved && SeenRect(focus).IsEmpty()) {
    findings.push_back("the focus moved to an element that cannot be seen, " + Describe(focus));
  }
}

void SetupInvariants::CheckTexts(std::vector<std::string>& findings) const {
  const CElement* root = GetInputManager().GetRoot();
  if (!root) return;
  std::vector<const CElement*> labels;
  CollectLabels(root, labels);
  for (const CElement* element : labels) {
    if (SeenRect(element).IsEmpty()) continue;
    const TextLayout& layout = ControlOf<CLabel>(element)->GetTextLayout();
    if (layout.lines.empty()) continue;
    const std::u16string_view text = layout.displayText;
    const kit::FontMetrics metrics = kit::GetFontMetrics(layout.paint);
    // Where the ink of the text lies, on the screen: from the box's start to its widest line, over all its lines.
    int widest = 0;
    for (const TextLine& line : layout.lines) {
      widest = std::max(widest, MeasureTextWidth(text.substr(line.start, line.end - line.start), layout.paint));
    }
    const kit::Rect& box = layout.box;
    const float start = layout.paint.textAlign == kit::TextAlign::Left    ? box.left
                        : layout.paint.textAlign == kit::TextAlign::Right ? box.right - widest
                                                                          : box.left + (box.Width() - widest) / 2;
    const int left = element->GetAbsoluteX() + kit::Floor(start);
    const int top = element->GetAbsoluteY() + kit::Floor(layout.lines.front().baseline + metrics.ascent);
    const int bottom = element->GetAbsoluteY() + kit::Floor(layout.lines.back().baseline + metrics.descent);
    const kit::IntRect ink{left, top, left + widest, bottom};
    const CElement* owner = element->GetParent();
    const kit::IntRect room = (owner ? owner : element)->GetScreenRect().Grown(PIXEL_SLACK);
    if (room.Intersection(ink) != ink) {
      findings.push_back("the text " + Quoted(text) + " is drawn outside its element, " + Describe(element) + ", in " +
                         Describe(owner ? owner : element));
    }
  }
}

std::set<SetupInvariants::QuestionKey> SetupInvariants::ValuesOutOfRange(std::vector<std::string>* findings) {
  std::vector<bool> changed(Settings().cache.size(), true);
  lastCache_.resize(Settings().cache.size());
  for (uint32_t index = 0; index < Settings().cache.size(); ++index) {
    const MutableByteSpan bytes = CachedValue(index);
    std::vector<uint8_t> now(bytes.begin(), bytes.end());
    changed[index] = now != lastCache_[index];
    lastCache_[index] = std::move(now);
  }

  std::set<QuestionKey> outside;
  ForEachLiveQuestion([&](const QuestionRecord& question) {
    const VariableRecord* variable = GetVariableRecord(question.variableIndex);
    if (!variable || question.variableIndex >= changed.size() || !changed[question.variableIndex]) return;
    const std::optional<uint64_t> value = CachedValueOf(question);
    if (!value || IsInRange(question, *value)) return;
    const QuestionKey key{variable->name, GetQuestionVarOffset(question), question.promptId};
    outside.insert(key);
    if (findings && !startingValues_.contains(key)) {
      findings->push_back("\"" + sandbox::ToUtf8(GetHiiString(question.hiiHandle, question.promptId, "en-US")) +
                          "\" holds " + std::to_string(*value) + ", outside its range, in " +
                          sandbox::ToUtf8(variable->name));
    }
  });
  return outside;
}
