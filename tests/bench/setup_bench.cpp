// How quickly the Advanced Mode page opens and answers.
#include <algorithm>
#include <utility>

#include "bench/bench.h"
#include "engine/fixtures/forms_rig.h"
#include "engine/interfaces/links.h"
#include "gui/core/application.h"
#include "pages/advanced/advanced_mode.h"
#include "pages/entry/graphical_setup.h"

namespace {

namespace key = sandbox::key;

constexpr uint64_t SLIDE_OVER_MS = 500;

sandbox::MachineConfig Config() { return {.modes = {{1024, 768}}}; }

// Returns at the first wait after the first frame.
void PressDelete(sandbox::Machine& machine) {
  machine.Press(key::DELETE);
  machine.RunUntil([] { return Links.formPages != nullptr; });
}

const bench::Figure OPEN("setup_open_vs_pixman", 20, [] {
  sandbox::Machine machine(Config());
  return bench::Seconds([&] { PressDelete(machine); }, [&] { machine.PowerCycle(); }) / bench::PixmanSeconds();
});

const bench::Figure FOCUS("focus_move_vs_pixman", 0.25, [] {
  sandbox::Machine machine(Config());
  machine.PowerOn();
  PressDelete(machine);
  machine.Press(key::RIGHT);
  machine.RunFor(SLIDE_OVER_MS);
  return bench::Seconds([&] { machine.Press(key::DOWN); }, [&] { machine.Press(key::UP); }) / bench::PixmanSeconds();
});

// The first frame of the slide to the Main tab, whose lists of languages and boot devices are checked on each visit.
const bench::Figure TAB_SWITCH("tab_switch_vs_pixman", 3, [] {
  sandbox::Machine machine(Config());
  machine.PowerOn();
  PressDelete(machine);
  const auto toTuning = [&] {
    machine.RunFor(SLIDE_OVER_MS);
    machine.Press(key::RIGHT);
    machine.RunFor(SLIDE_OVER_MS);
  };
  return bench::Seconds([&] { machine.Press(key::LEFT); }, toTuning) / bench::PixmanSeconds();
});

// Every tab switch either way, from a page at rest: a tab that becomes slow shows here even if it is not Main.
const bench::Figure EVERY_TAB_SWITCH("slowest_tab_switch_vs_pixman", 3, [] {
  constexpr int TABS = 8;
  sandbox::Machine machine(Config());
  machine.PowerOn();
  PressDelete(machine);
  double slowest = 0;
  for (const bool toTheRight : {true, false}) {
    const sandbox::Key forward = toTheRight ? key::RIGHT : key::LEFT, back = toTheRight ? key::LEFT : key::RIGHT;
    for (int tab = 0; tab < TABS; ++tab) {
      const auto stepBack = [&] {
        machine.RunFor(SLIDE_OVER_MS);
        machine.Press(back);
        machine.RunFor(SLIDE_OVER_MS);
      };
      slowest = std::max(slowest, bench::Seconds([&] { machine.Press(forward); }, stepBack));
      machine.RunFor(SLIDE_OVER_MS);
      machine.Press(forward);
    }
  }
  return slowest / bench::PixmanSeconds();
});

const bench::Figure SLIDE("slide_frame_vs_pixman", 4, [] {
  constexpr int FRAMES = 16;
  constexpr uint64_t FRAME_MS = 20;
  sandbox::Machine machine(Config());
  machine.PowerOn();
  PressDelete(machine);
  bool toTuning = false;
  const auto startSlide = [&] {
    machine.RunFor(SLIDE_OVER_MS);
    machine.Press((toTuning = !toTuning) ? key::RIGHT : key::LEFT);
    machine.RunFor(2 * FRAME_MS);
  };
  const auto runFrames = [&] {
    for (int frame = 0; frame < FRAMES; ++frame) {
      machine.Clock().Advance(FRAME_MS);
      GetApplication().RunPass();
    }
  };
  return bench::Seconds(runFrames, startSlide) / FRAMES / bench::PixmanSeconds();
});

// All the questions are on one form, which is parsed, built and drawn.
double SecondsToOpenForm(uint16_t count) {
  using namespace ifr;
  List questions;
  for (u16 id = 1; id <= count; ++id) questions.push_back(OneOf({id, u16(id - 1)}, 1, {Option(u8(0)), Option(u8(1))}));
  sandbox::Machine machine(Config());
  machine.LoadDriver();
  FakeFormDriver driver(machine, FIRST_GUID, FormsRig::StoredFormSet({Form(1, questions)}, count));
  driver.store.resize(count);

  const auto open = [&] {
    machine.Start([] { RunGraphicalSetup(); });
    machine.Run([] { ShowAdvancedPageById(GetPageCount() - 1); });
    machine.RunFor(5);
  };
  return bench::Seconds(open, [&] {
    GetApplication().Quit();
    if (machine.Running()) machine.Finish();
  });
}

const bench::Figure SCALING("form_scaling", 12, [] { return SecondsToOpenForm(5000) / SecondsToOpenForm(500); });

// F6 from the Main tab to the first frame of the fan page, which is kept from its first opening to the next.
const bench::Figure FAN_PAGE_OPEN("fan_page_open_vs_pixman", 20, [] {
  sandbox::Machine machine(Config());
  machine.PowerOn();
  PressDelete(machine);
  machine.RunFor(SLIDE_OVER_MS);
  bool shown = false;
  const auto leave = [&] {
    if (std::exchange(shown, false)) machine.Press(key::ESC);
    machine.RunFor(SLIDE_OVER_MS);
  };
  const auto open = [&] {
    machine.Press(key::F6);
    shown = true;
  };
  return bench::Seconds(open, leave) / bench::PixmanSeconds();
});

}  // namespace
