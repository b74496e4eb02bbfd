// Containers filled with plain focusable widgets.
#pragma once

#include "gui/containers/page_container/page_container.h"
#include "gui/gui_fixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using Items = std::vector<CWidget*>;

class ContainerTest : public GuiTest {
 protected:
  Items Fill(CWidget* container, int count, int width, int height) {
    Items items;
    for (int index = 0; index < count; ++index) {
      const kit::Color color = 0xFF304050 + 0x00201008 * (index % 4);
      items.push_back(Place<CWidget>(container->GetContentElement(), 0, 0, width, height,
                                     {{ATTR_FOCUSABLE, true}, {ATTR_BACKGROUND, color}}));
    }
    Settle();
    return items;
  }

  // -1 when the focus is elsewhere.
  template <typename T>
  static int FocusedIndex(const std::vector<T*>& items) {
    for (size_t index = 0; index < items.size(); ++index) {
      if (items[index]->GetElement() == Focused()) return static_cast<int>(index);
    }
    return -1;
  }

  // Waits for the list's slide as well.
  void Press(sandbox::Key key, int times = 1) {
    machine.Press(key, times);
    machine.RunFor(120);
  }
};

// Stands for whatever encloses the container under test.
class Enclosure : public CWidget {
 public:
  using CWidget::CWidget;

  void OnNotify(Notification code) override {
    if (code < NOTIFY_FOCUS_GAINED) heard.push_back(code);
  }

  std::vector<Notification> heard;
};
