// Ten times the rows must take about ten times as long to build, lay out and show.
#include "bench/bench.h"
#include "gui/containers/group_container/group_container.h"
#include "gui/containers/vertical_list_container/vertical_list_container.h"
#include "gui/gui_fixture.h"
#include "gui/widgets/text_item/text_item.h"

namespace {

// As on a setup page: each row is a group that is as high as its prompt and its value.
void AddRows(GuiRig& rig, CElement* content, int count) {
  const DeferredLayout deferred(content);
  for (int index = 0; index < count; ++index) {
    auto* row = rig.Place<CGroupContainer>(content, 0, 0, 760, 0, {{ATTR_AUTO_HEIGHT, true}});
    for (const std::u16string_view text : {u"A setting", u"Enabled"}) {
      auto* item = rig.Place<CTextItem>(row->GetContentElement(), 0, 0, 360, 40, {{ATTR_FOCUSABLE, true}});
      item->SetValueKind(VALUE_STRING);
      item->SetValue(TypedValue::Text(text));
    }
  }
}

double SecondsToBuild(GuiRig& rig, int rows) {
  const auto build = [&] {
    AddRows(rig, rig.Place<CVerticalListContainer>(rig.page, 0, 0, 800, 600)->GetContentElement(), rows);
    rig.Settle();
  };
  const auto clear = [&] {
    GetApplication().ClearFocusItemsAll();
    rig.page->RemoveChild(rig.page->GetFirstChild());
    rig.Settle();
  };
  return bench::Seconds(build, clear);
}

const bench::Figure SCALING("list_scaling", 12, [] {
  GuiRig rig;
  const double hundred = SecondsToBuild(rig, 100);
  return SecondsToBuild(rig, 1000) / hundred;
});

}  // namespace
