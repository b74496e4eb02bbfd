// The GUI fixture with the pages' styles, for the tests of the leaf widgets.
#pragma once

#include "gui/gui_fixture.h"
#include "pages/theme.h"

class LeafTest : public GuiTest {
 protected:
  // A click only moves a focus that is already somewhere, as it always is on a page.
  LeafTest() { Focus(Place<CWidget>(page->GetParent(), 0, 0, 0, 0, {{ATTR_FOCUSABLE, true}})); }

  // Listens to it too.
  template <typename T>
  T* Make(const kit::IntRect& bounds, AttributeList style, std::initializer_list<AttributeRecord> more = {}) {
    std::vector<AttributeRecord> attributes = {
        {ATTR_X, bounds.left}, {ATTR_Y, bounds.top}, {ATTR_WIDTH, bounds.Width()}, {ATTR_HEIGHT, bounds.Height()}};
    attributes.insert(attributes.end(), style.begin(), style.end());
    attributes.insert(attributes.end(), more);
    T* widget = page->Add<T>();
    widget->ApplyAttributes(attributes);
    Listen(widget);
    widget->SetState(WIDGET_NORMAL);
    widget->Refresh();
    return widget;
  }

  static kit::IntRect At(int x, int y, int width, int height) { return kit::IntRect::FromSize(x, y, width, height); }

  static void ShowText(CWidget* widget, std::u16string_view text) {
    widget->SetValueKind(VALUE_STRING);
    widget->SetValue(TypedValue::Text(text));
  }

  static const kit::Bitmap* PictureOf(uint16_t id) { return GetImageLoader().LoadResourceImage(GuiImagePackGuid, id); }
  static const kit::Bitmap* ShownBy(const CElement* element) {
    return element->GetDrawImage() ? element->GetImage() : nullptr;
  }

  // The numbers of the EVENT_CLICKs since the last call.
  std::vector<uint32_t> TakeClicks() {
    std::vector<uint32_t> numbers;
    for (const WidgetEvent& event : std::exchange(events, {})) {
      if (event.code == EVENT_CLICK) numbers.push_back(event.Number().value_or(0));
    }
    return numbers;
  }
};
