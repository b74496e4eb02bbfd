/*
 * Keeps weakly held elements in focus order, plus one weak reference to the element that has the
 * focus. Key delivery, lookups and focus changes rest on two primitives: IndexOf finds an
 * element's place, and Search walks from a place to the next acceptable entry. Handlers called
 * from here may change the list or the focus, so focus changes are recorded before a handler is
 * told and tested again afterwards.
 */
#include "gui/core/focus_navigator.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/element.h"
#include "gui/core/paint_manager.h"

namespace {

bool IsAmong(const CElement* element, std::span<CElement* const> elements) {
  return element && std::ranges::find(elements, element) != elements.end();
}

}  // namespace

bool CFocusNavigator::OnKey(ActionCode action) {
  if (!focused_) {
    CElement* fallback = GetPaintManager().GetKeyFallbackElement();
    return fallback && fallback->OnKey(action);
  }

  // Weak, as any handler may destroy the page.
  WeakElement element = focused_;
  // The search accepts disabled entries too. With A, B and C listed and A focused it starts at 1
  // and yields B; with C focused it finds nothing, and C gets the key itself.
  CElement* next = element->GetPassKeysToNext() ? Search(IndexOf(element) + 1, 1, Accept::ANY) : nullptr;
  if ((next ? next : element.Get())->OnKey(action)) return true;
  // The walk climbs from the focused element even when the next one was tried first. It ends early
  // if a handler has destroyed the element it stands on.
  while (element && (element = element->GetParent())) {
    if (element->OnKey(action)) return true;
  }
  return false;
}

void CFocusNavigator::AddItem(CElement* element, bool enabled) {
  if (!element) return;
  // Adding a listed element again keeps its place and only updates the flag.
  if (const int index = IndexOf(element); index != NOT_LISTED) {
    entries_[index].enabled = enabled;
    return;
  }
  // Rather than grow, make room of the entries whose elements are gone.
  if (entries_.size() == entries_.capacity())
    std::erase_if(entries_, [](const Entry& entry) { return !entry.element; });
  element->wasInFocusOrder_ = true;
  entries_.push_back({element, enabled});
}

// Gathers the listed elements, in the order given, at the place of the foremost one. With A B C D
// listed, {D, B} gives A D B C. The index stays valid after the removal because nothing before it
// is taken out.
void CFocusNavigator::ReorderItems(std::span<CElement* const> elements) {
  std::vector<Entry> run;
  int first = static_cast<int>(entries_.size());
  for (CElement* element : elements) {
    const int index = IndexOf(element);
    if (index == NOT_LISTED) continue;
    first = std::min(first, index);
    run.push_back(entries_[index]);
  }
  Remove(elements);
  entries_.insert(entries_.begin() + first, run.begin(), run.end());
}

void CFocusNavigator::InsertChain(CElement* after, std::span<CElement* const> elements) {
  // The anchor must survive the removal below, so it may not be one of the elements being moved.
  if (IndexOf(after) == NOT_LISTED || IsAmong(after, elements)) return;
  Remove(elements);
  // Looked up only now, since the removal may have shifted the anchor: inserting {A, D} after B in
  // A B C leaves B C, then gives B A D C.
  int index = IndexOf(after);
  for (CElement* element : elements) {
    if (!element) continue;
    element->wasInFocusOrder_ = true;
    entries_.insert(entries_.begin() + ++index, {element, true});
  }
}

void CFocusNavigator::RemoveChain(CElement* after, std::span<CElement* const> elements) {
  if (IndexOf(after) == NOT_LISTED) return;
  Remove(elements);
  // The entries are already gone here, so an OnFocusLost handler can't set the focus back on one
  // of them.
  if (IsAmong(focused_, elements)) ClearFocus(focused_);
}

void CFocusNavigator::Remove(std::span<CElement* const> elements) {
  std::erase_if(entries_, [elements](const Entry& entry) { return IsAmong(entry.element, elements); });
}

void CFocusNavigator::ClearItems() {
  // While quitting, the focus is dropped without telling the element. Otherwise its handler may
  // set a new focus, which the next line drops too.
  if (!GetApplication().IsQuitting()) ClearFocus(focused_);
  focused_ = nullptr;
  entries_ = std::vector<Entry>();
}

void CFocusNavigator::SetFocus(CElement* element) {
  if (!IsEnabled(element)) return;
  const WeakElement wanted = element;
  ClearFocus(focused_);
  // The element that lost the focus may have reported that, and had the page changed.
  if (!IsEnabled(wanted)) return;
  // The handler may have focused a third element, which must be told of its loss as well.
  if (focused_ != wanted) ClearFocus(focused_);
  focused_ = wanted;
  // That second notice may in turn have destroyed the wanted element.
  if (focused_) focused_->OnFocusGained();
}

void CFocusNavigator::ClearFocus(CElement* element) {
  if (!element || element != focused_) return;
  // First, so that a handler that moves the focus itself is not told a second time.
  focused_ = nullptr;
  element->OnFocusLost();
}

void CFocusNavigator::FocusFirst() { SetFocus(GetItem(FOCUS_FIRST_ENABLED)); }

void CFocusNavigator::EnsureFocus() {
  // If nothing is enabled, SetFocus ignores the null it is given and the focus stays as it was.
  if (!IsEnabled(focused_)) FocusFirst();
}

CElement* CFocusNavigator::GetItem(FocusItemKind kind) const {
  const int last = static_cast<int>(entries_.size()) - 1;
  switch (kind) {
    // There is no wrap-around: with the focus at index 0 the search starts at -1 and gives null.
    case FOCUS_PREVIOUS_ENABLED: return focused_ ? Search(IndexOf(focused_) - 1, -1, Accept::ENABLED) : nullptr;
    case FOCUS_NEXT_ENABLED: return focused_ ? Search(IndexOf(focused_) + 1, 1, Accept::ENABLED) : nullptr;
    case FOCUS_FIRST: return Search(0, 1, Accept::ANY);
    case FOCUS_LAST: return Search(last, -1, Accept::ANY);
    case FOCUS_LAST_ENABLED: return Search(last, -1, Accept::ENABLED);
    case FOCUS_FIRST_ENABLED: return Search(0, 1, Accept::ENABLED);
    case FOCUS_CURRENT: return focused_;
  }
  return nullptr;
}

int CFocusNavigator::IndexOf(const CElement* element) const {
  // The flag spares the scan for elements that were never added. It stays set after removal, so
  // the scan still decides.
  if (!element || !element->wasInFocusOrder_) return NOT_LISTED;
  int index = static_cast<int>(entries_.size()) - 1;
  while (index != NOT_LISTED && entries_[index].element.Get() != element) --index;
  return index;
}

bool CFocusNavigator::IsEnabled(const CElement* element) const {
  const int index = IndexOf(element);
  return index != NOT_LISTED && entries_[index].enabled;
}

CElement* CFocusNavigator::Search(int from, int step, Accept accept) const {
  for (int index = from; index >= 0 && index < static_cast<int>(entries_.size()); index += step) {
    const Entry& entry = entries_[index];
    if (entry.element && (entry.enabled || accept == Accept::ANY)) return entry.element;
  }
  return nullptr;
}
