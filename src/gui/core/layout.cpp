#include "gui/core/layout.h"

#include "gui/core/element.h"

void CLayout::OnChildAdded(CElement& container, CElement& child) {
  AppendItem(&child);
  container.Relayout();
}

void CLayout::OnChildRemoved(CElement& container, CElement& /*child*/) { container.Relayout(); }

void CLayout::RemoveItem(CElement* child) { std::erase(items_, child); }

void CLayout::ApplyChildOrder(CElement& container) {
  if (items_.empty()) return;
  container.SetChildOrder(items_);
  container.Relayout();
}

std::vector<CElement*> CLayout::ChildrenInLayoutOrder(const CElement& container) const {
  std::vector<CElement*> children;
  children.reserve(items_.size());
  for (CElement* child : container.Children()) children.push_back(child);
  if (children.size() == items_.size()) children = items_;
  return children;
}

DeferredLayout::DeferredLayout(CElement* element) : element_(element) {
  if (element_) ++element_->layoutDeferrals_;
}

DeferredLayout::~DeferredLayout() {
  if (element_ && --element_->layoutDeferrals_ == 0) element_->RunDeferredLayout();
}
