#include "gui/containers/container.h"

CElement* CContainer::FindNeighbour(Direction direction) const {
  const CElement* current = GetCurrentItem();
  if (!current) return nullptr;
  return direction == Direction::FORWARD ? CElement::FindFocusableForward(current->GetNextSibling())
                                         : CElement::FindFocusableBackward(current->GetPrevSibling());
}

CElement* CContainer::FindFromFarEnd(Direction direction) {
  const CElement* content = GetContentElement();
  return direction == Direction::FORWARD ? CElement::FindFocusableForward(content->GetFirstChild())
                                         : CElement::FindFocusableBackward(content->GetLastChild());
}

void CContainer::FocusNeighbourWrapping(Direction direction) {
  if (GetCurrentItem() && !GiveFocusTo(FindNeighbour(direction))) GiveFocusTo(FindFromFarEnd(direction));
}

bool CContainer::GiveFocusTo(CElement* element) {
  if (element) GetApplication().SetFocusAll(element);
  return element != nullptr;
}

void CContainer::PassOnFocusGained() {
  GetElement()->SetActiveChild(GetApplication().GetCurrentFocusElement());
  GetApplication().SetCurrentFocusElement(GetElement());
  PassOn(NOTIFY_FOCUS_GAINED);
}

void CContainer::PassOnRelayout() {
  CElement* parent = GetElement()->GetParent();
  if (parent && parent->GetLayout()) parent->GetLayout()->ApplyChildOrder(*parent);
  PassOn(NOTIFY_RELAYOUT);
}
