// A message loop with nothing to do must neither allocate nor touch the display.
#include "bench/bench.h"
#include "gui/core/timer_manager.h"
#include "gui/gui_fixture.h"
#include "gui/text/label.h"

namespace {

constexpr int IDLE_PASSES = 1000;

// How far a counter moves over the idle passes of a page with focused, hovered and timed widgets.
double GrowthWhileIdle(uint64_t (*counter)(sandbox::Machine&)) {
  GuiRig rig;
  for (int row = 0; row < 20; ++row) {
    auto* widget = rig.Place<CWidget>(rig.page, 16, 32 * row, 600, 32, {{ATTR_FOCUSABLE, true}});
    auto* label = widget->GetInnerElement()->Add<CLabel>();
    label->GetElement()->SetSize(600, 32);
    label->GetElement()->SetForegroundColor(kit::WHITE);
    label->SetText(u"A row of the page");
    rig.Listen(widget);
    rig.Focus(widget);
    rig.Hover(widget);
  }
  GetTimerManager().AddElementTimer(rig.page, 1);
  rig.Settle();

  const uint64_t before = counter(rig.machine);
  for (int pass = 0; pass < IDLE_PASSES; ++pass) GetApplication().RunPass();
  return static_cast<double>(counter(rig.machine) - before);
}

const bench::Figure ALLOCATIONS("idle_allocations", 0, [] {
  return GrowthWhileIdle([](sandbox::Machine& machine) { return machine.Pool().Allocations(); });
});

const bench::Figure BLITS("idle_blits", 0, [] {
  return GrowthWhileIdle([](sandbox::Machine& machine) { return machine.Screen().Blts(); });
});

}  // namespace
