// Keeps the focus order and the focus, and delivers each key to the focused element or, failing that, its ancestors.
// Widgets and pages reach it through the application's ...All operations. Destroyed elements drop out by themselves.
#pragma once

#include <vector>

#include "gui/core/listeners.h"
#include "gui/core/weak_element.h"

class CFocusNavigator final : public CKeyListener {
 public:
  bool OnKey(ActionCode action) override;

  void AddItem(CElement* element, bool enabled) override;
  void ReorderItems(std::span<CElement* const> elements) override;
  void InsertChain(CElement* after, std::span<CElement* const> elements) override;
  void RemoveChain(CElement* after, std::span<CElement* const> elements) override;
  void ClearItems() override;

  void SetFocus(CElement* element) override;
  void ClearFocus(CElement* element) override;
  void FocusFirst() override;
  void EnsureFocus() override;
  CElement* GetItem(FocusItemKind kind) const override;

 private:
  struct Entry {
    WeakElement element;
    bool enabled = false;
  };
  enum class Accept { ANY, ENABLED };
  static constexpr int NOT_LISTED = -1;

  int IndexOf(const CElement* element) const;
  bool IsEnabled(const CElement* element) const;
  CElement* Search(int from, int step, Accept accept) const;
  void Remove(std::span<CElement* const> elements);

  std::vector<Entry> entries_;
  WeakElement focused_;
};
