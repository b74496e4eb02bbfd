// The base of all widgets and containers: attributes, a callback to the owner, a bound value, a state, hover and focus
// tracking, and a look for each combination of these.
//
// A page creates a widget with `parent->Add<CButton>()` and then calls, as far as it needs them: SetCallbackContext,
// ApplyAttributes, SetCallback, SetDataKind, SetValueData, SetValueKind, SetValue, SetFocusable, SetState, Refresh.
// An override of any of them calls the base first.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "gui/core/animation.h"
#include "gui/core/appearance.h"
#include "gui/core/application.h"
#include "gui/core/attribute.h"
#include "gui/core/frame_control.h"
#include "gui/core/screen_scale.h"
#include "gui/core/typed_value.h"
#include "gui/core/widget_event.h"

class CLabel;

enum WidgetState : uint8_t { WIDGET_NORMAL = 0, WIDGET_GREYED = 1, WIDGET_HIDDEN = 2 };

// ATTR_LIST_* and ATTR_LAYOUT_*, in design units.
struct LayoutParameters {
  std::optional<ListDirection> direction = {};
  int extraCrossSize = 0;
  int startX = 0;
  int startY = 0;
  int gapX = 0;
  int gapY = 0;
  int startOffset = 0;
  int spacing = 0;
};

// Which edge of an item is brought to the same edge of the view.
enum ScrollEdge { EDGE_LEADING = 1, EDGE_TRAILING = 2 };

// A widget is itself a context, for the callbacks of the widgets that it is made of.
class CWidget : public CFrameControl, public CAnimationClient, public WidgetContext {
 public:
  explicit CWidget(CElement& parent);

  // Stores what the base knows and applies the normal look's part of it. It first forgets the text, the font and the
  // picture files of an earlier list. Subclasses then walk the list for their own ids.
  virtual void ApplyAttributes(AttributeList attributes);
  // widget->Configure({{ATTR_WIDTH, 130}, {ATTR_FOCUSABLE, true}}), in pixels.
  void Configure(std::initializer_list<AttributeRecord> attributes) { ApplyAttributes(attributes); }

  WidgetContext* GetCallbackContext() const { return context_; }
  void SetCallbackContext(WidgetContext* context) { context_ = context; }
  void SetCallback(WidgetCallback callback) { callback_ = std::move(callback); }
  void SetCallback(WidgetContext* context, WidgetCallback callback);
  bool HasCallback() const { return callback_ != nullptr; }

  ValueKind GetValueKind() const { return valueKind_; }
  DataKind GetDataKind() const { return dataKind_; }
  const TypedValue& GetValue() const { return value_; }
  // GetValueData<RangeData>() and so on; null when the data is something else.
  template <typename T>
  const T* GetValueData() const {
    return std::get_if<T>(&valueData_);
  }
  bool HasValueData() const { return !std::holds_alternative<std::monostate>(valueData_); }
  virtual void SetValueKind(ValueKind kind) { valueKind_ = kind; }
  virtual void SetDataKind(DataKind kind) { dataKind_ = kind; }
  virtual void SetValue(const TypedValue& value) { value_ = value; }
  virtual void SetValueData(ValueData data) { valueData_ = std::move(data); }
  // The bound value in its kind and, for a range, that range's format.
  std::optional<std::u16string> FormatBoundValue() const;

  WidgetState GetState() const { return state_; }
  virtual void SetState(WidgetState state);
  virtual void SetFocusable(bool focusable) { GetElement()->SetFocusable(focusable); }
  // Enters a focusable widget into the focus order, enabled in the normal state only.
  virtual void Refresh();
  // What Enter or a click would do.
  virtual void Activate() {}
  // Where a container's children go.
  virtual CElement* GetContentElement() { return nullptr; }

  bool IsHovered() const { return hovered_; }
  bool IsFocused() const { return focused_; }
  bool IsSelected() const { return selected_; }
  // Some subclasses show their greyed look while this is set, and still work.
  bool IsDimmed() const { return dimmed_; }
  void SetDimmed(bool dimmed) { dimmed_ = dimmed; }

  // By the state, hover and focus.
  Look CurrentLook() const;
  // A change shows with the next UpdateAppearance.
  Appearance& AppearanceOf(Look look) { return appearances_[look]; }
  const Appearance& AppearanceOf(Look look) const { return appearances_[look]; }
  kit::Color GetSelectedTextColor() const { return selectedTextColor_; }
  // With id 0 the GUID names a picture file, otherwise an image set.
  void SetStateImage(Look look, const EFI_GUID& guid, uint16_t id);
  // Gives the frame the current look's colours. The base never calls it; subclasses do, and extend it.
  virtual void UpdateAppearance();

  const std::u16string& GetText() const { return text_; }
  const std::optional<EFI_GUID>& GetFontGuid() const { return font_; }
  void SetFontGuid(const std::optional<EFI_GUID>& font) { font_ = font; }
  int GetFontSize() const { return fontSize_; }  // 0 when not given
  void SetFontSize(int size) { fontSize_ = size; }
  Alignment GetTextAlignment() const { return textAlignment_; }
  const LayoutParameters& GetLayoutParameters() const { return layoutParameters_; }

  // These track the hover and the focus, tell the enclosing container and, where a click would be reported, change the
  // cursor. They do not bubble.
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  // Turns the arrows, Tab, Page Up, Page Down, Home and End into NAV_* notifications for the enclosing container.
  bool OnKey(ActionCode action) override;
  // Passes NOTIFY_FOCUS_GAINED, NOTIFY_FOCUS_LOST and NOTIFY_REVEAL_CURRENT on up, and drops the rest.
  void OnNotify(Notification code) override;
  void OnSelectionChanged() override { selected_ = GetElement()->IsSelected(); }
  CWidget* AsWidget() override { return this; }

 protected:
  // Calls the callback, if there is one. It may destroy the widget: to go on afterwards, hold KeepAlive().
  void SendEvent(WidgetEventCode code, EventExtra extra = {});
  // There is a callback and a context, and the widget is focusable.
  bool CanReport() const;
  // SendEvent when CanReport.
  void ReportEvent(WidgetEventCode code, EventExtra extra = {});
  void SendClickEvent() { ReportEvent(EVENT_CLICK); }

  // Handlers that several widgets share: the base's handling, then UpdateAppearance. The first acts only in the normal
  // state, and only when the pointer has just entered.
  void SharedWidgetPointerHover(const PointerEvent& event);
  void SharedWidgetFocusGained();
  void SetHovered(bool hovered) { hovered_ = hovered; }
  void SetFocused(bool focused) { focused_ = focused; }
  void SetSelected(bool selected) { selected_ = selected; }

  // Gives the label the widget's font and font size, each if it was given. Labels stand above the widget base, which
  // therefore takes any type with their setters. One copy serves every caller, as the setters are long.
  template <typename Label>
  [[gnu::noinline]] void ApplyFontTo(Label* label) const {
    if (font_) label->SetFont(font_);
    if (fontSize_ != 0) label->SetFontSize(fontSize_);
  }

  // Of the key being handled: 0 when it has no character, or no scan code.
  static char16_t GetLastKeyChar();
  static uint16_t GetLastKeyScanCode();

  // Slides `content` in 100 ms so that the item's edge lies `margin` pixels inside the same edge of the view.
  void ScrollIntoView(CElement* content, const CElement* item, const CElement* view, int margin, Axis axis,
                      ScrollEdge edge);
  // The same at once, and only vertically.
  void SnapIntoView(CElement* content, const CElement* item, const CElement* view, int margin, ScrollEdge edge);
  // Halts the slide where it is, for a container that is about to place its content itself.
  void StopScrolling() { slide_.animation.Stop(); }

 private:
  // It has its own client so that a subclass's animations cannot be mistaken for it.
  struct Slide final : CAnimationClient {
    static constexpr uint32_t DURATION_MS = 100;

    void OnAnimationStep(uint32_t id, double value) override;

    CAnimation animation{this, 0, DURATION_MS, EaseInCubic};
    WeakElement element;
    int startX = 0, startY = 0;
    int endX = 0, endY = 0;
  };

  bool ApplyElementAttribute(const AttributeRecord& attribute);
  bool ApplyColorAttribute(const AttributeRecord& attribute);
  bool ApplyPictureAttribute(const AttributeRecord& attribute);
  void StoreAttribute(const AttributeRecord& attribute);

  WidgetState state_ = WIDGET_NORMAL;
  bool hovered_ = false;
  bool focused_ = false;
  bool selected_ = false;
  bool dimmed_ = false;

  WidgetContext* context_ = nullptr;
  WidgetCallback callback_;
  ValueKind valueKind_ = VALUE_NONE;
  DataKind dataKind_ = DATA_NONE;
  TypedValue value_;
  ValueData valueData_;

  std::array<Appearance, LOOK_COUNT> appearances_;
  kit::Color selectedTextColor_ = 0;
  std::u16string text_;
  std::optional<EFI_GUID> font_;
  int fontSize_ = 0;
  Alignment textAlignment_ = ALIGN_START;
  LayoutParameters layoutParameters_;
  Slide slide_;
};

// The element's control when that is a widget; null otherwise, and for a null element.
CWidget* WidgetOf(const CElement* element);
