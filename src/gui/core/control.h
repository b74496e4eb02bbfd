// The base of everything that gives an element behaviour: a control paints its element and takes its events.
//
// Create controls with `parent->Add<CSomething>(...)`, never on the stack. The element owns its control and destroys it
// after its own children, so a control's destructor must not touch child elements or their controls.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "gui/core/element.h"
#include "gui/core/surface.h"

class CWidget;

// Identifies a class. A class that must be recognised at run time declares
//   static constexpr ClassTag CLASS_TAG = ClassTagOf(u"CSomething");
// and calls SetClassTag(CLASS_TAG) in its constructor. The tag is a hash of the name, a plain number, so that no class
// needs an object at run time to be known by.
enum class ClassTag : uint64_t { NONE = 0 };

constexpr ClassTag ClassTagOf(std::u16string_view name) {
  // 64-bit FNV-1a
  uint64_t hash = 0xCBF29CE484222325;
  for (const char16_t unit : name) hash = (hash ^ unit) * 0x100000001B3;
  return ClassTag{hash};
}

class CControl : public RefCounted {
 public:
  // Creates the control's element as the parent's last child, and tells the parent's layout.
  explicit CControl(CElement& parent);
  ~CControl() override;

  CElement* GetElement() const { return element_; }
  // A callback may destroy the page that called it. Code that goes on after one holds this, which keeps the control,
  // its element and their descendants alive: `const auto keepAlive = KeepAlive();`
  [[nodiscard]] Ref<CElement> KeepAlive() const { return Ref<CElement>(element_); }

  // Draws on top of the element's background colour and picture, in the element's coordinates.
  virtual void Paint(CSurface& /*surface*/) {}

  // By default these pass the event on to the element's parent.
  virtual void OnPointerDown(const PointerEvent& event);
  virtual void OnPointerUp(const PointerEvent& event);
  // To the focused element, when a press on another one is released.
  virtual void OnPointerUpOutside(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnPointerButton3(const PointerEvent& event);
  // For every move over the element, not just the first.
  virtual void OnPointerHover(const PointerEvent& event);
  virtual void OnPointerLeave(const PointerEvent& event);

  // For every move between a press on the element and the release.
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  // True when the key was used. Otherwise the ancestors are asked.
  virtual bool OnKey(ActionCode /*action*/) { return false; }
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}
  virtual void OnTimer(uint32_t /*parameter*/) {}
  virtual void OnNotify(Notification /*code*/) {}
  virtual void OnSelectionChanged() {}

  // Only the tag that was set last matches, so a tagged subclass is not its tagged base.
  bool IsClass(ClassTag tag) const { return classTag_ != ClassTag::NONE && classTag_ == tag; }
  void SetClassTag(ClassTag tag) { classTag_ = tag; }
  template <typename T>
  T* As() {
    return IsClass(T::CLASS_TAG) ? static_cast<T*>(this) : nullptr;
  }
  virtual CWidget* AsWidget() { return nullptr; }

 protected:
  // For a control that is given its element later, by CElement::SetListener.
  CControl() = default;

  // Runs `work` at the end of each pass in which `element` raised an event of the mask, while the control lives.
  CPendingCallback* Observe(CElement* element, ElementEventMask mask, std::function<void()> work);
  // A callback that the control triggers itself. It lives as long as the control.
  CPendingCallback* MakePendingCallback(std::function<void()> work);

 private:
  friend class CElement;

  ClassTag classTag_ = ClassTag::NONE;
  CElement* element_ = nullptr;
  std::vector<Ref<CPendingCallback>> pendingCallbacks_;
};

// The element's control when it has T's class tag; null otherwise, and for a null element.
template <typename T>
T* ControlOf(const CElement* element) {
  return element && element->GetListener() ? element->GetListener()->As<T>() : nullptr;
}
