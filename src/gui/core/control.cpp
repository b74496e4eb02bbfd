#include "gui/core/control.h"

namespace {

void PassToParent(CElement* element, void (CElement::*handler)(const PointerEvent&), const PointerEvent& event) {
  if (element && element->GetParent()) (element->GetParent()->*handler)(event);
}

}  // namespace

CControl::CControl(CElement& parent) {
  parent.AddElement()->SetListener(this);
  parent.NotifyChildAdded(element_);
}

CControl::~CControl() {
  for (CPendingCallback* callback : pendingCallbacks_) callback->Cancel();
}

void CControl::OnPointerDown(const PointerEvent& event) { PassToParent(element_, &CElement::OnPointerDown, event); }
void CControl::OnPointerUp(const PointerEvent& event) { PassToParent(element_, &CElement::OnPointerUp, event); }
void CControl::OnClick(const PointerEvent& event) { PassToParent(element_, &CElement::OnClick, event); }
void CControl::OnPointerHover(const PointerEvent& event) { PassToParent(element_, &CElement::OnPointerHover, event); }
void CControl::OnPointerLeave(const PointerEvent& event) { PassToParent(element_, &CElement::OnPointerLeave, event); }

void CControl::OnPointerUpOutside(const PointerEvent& event) {
  PassToParent(element_, &CElement::OnPointerUpOutside, event);
}

void CControl::OnPointerButton3(const PointerEvent& event) {
  PassToParent(element_, &CElement::OnPointerButton3, event);
}

CPendingCallback* CControl::Observe(CElement* element, ElementEventMask mask, std::function<void()> work) {
  return element->AddObserver(MakePendingCallback(std::move(work)), mask);
}

CPendingCallback* CControl::MakePendingCallback(std::function<void()> work) {
  return pendingCallbacks_.emplace_back(MakeRef<CPendingCallback>([this, work = std::move(work)] {
    const auto keepAlive = KeepAlive();
    work();
  }));
}
