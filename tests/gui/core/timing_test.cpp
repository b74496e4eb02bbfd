/*
 * Checks timers, animations, flings and the dragging of frames against a simulated clock that the
 * tests move by hand. The fixture's PassAfter advances that clock and then runs one pass of the
 * application, while Swipe feeds in pointer events with a chosen gap between the moves. Results
 * are read from a Counter, a Viewer, the log of the probes or the place of an element. Since time
 * stands still in between, the expected values follow by arithmetic; the calibration test has a
 * machine of its own and allows 10 ms.
 */
#include "gui/core/probe.h"
#include "gui/core/time_base.h"
#include "gui/core/timer_manager.h"
#include "gui/gui_fixture.h"
#include "platform/firmware.h"

namespace {

using testing::DoubleEq;
using testing::ElementsAre;

struct Counter final : CTimerClient {
  void OnTimer() override { ++count; }
  int count = 0;
};

// Records a value or an end before calling the hook, so the record is complete even if the hook
// restarts or destroys the animation.
struct Viewer final : CAnimationClient {
  void OnAnimationStep(uint32_t, double value) override {
    values.push_back(value);
    if (onStep) onStep();
  }
  void OnAnimationEnd(uint32_t) override {
    ++ends;
    if (onEnd) onEnd();
  }

  std::vector<double> values;
  int ends = 0;
  std::function<void()> onStep, onEnd;
};

// Time passes only where a test says so.
struct TimingTest : GuiTest {
  TimingTest() { machine.Clock().SetPollTime(0); }
  // The whole step falls into a single pass, which has to handle at once whatever came due during
  // it.
  void PassAfter(uint64_t ms) {
    machine.Clock().Advance(ms);
    GetApplication().RunPass();
  }
  void Point(int x, int y, bool pressed) {
    GetApplication().DispatchPointer({.x = static_cast<uint32_t>(x), .y = static_cast<uint32_t>(y), .left = pressed});
  }
  // Moves down by `pixels` every `interval` ms.
  void Swipe(int moves, int pixels, uint64_t interval = 50) {
    Point(50, 50, true);
    for (int move = 1; move <= moves; ++move) {
      machine.Clock().Advance(interval);
      Point(50, 50 + move * pixels, true);
    }
    // The release comes at the place and time of the last move, so no pause slows the fling.
    Point(50, 50 + moves * pixels, false);
  }

  CTimerManager& timers = GetTimerManager();
  Log log;
  Viewer viewer;
};

TEST(TimeBase, AnInterruptDuringTheCalibrationDoesNotSlowTheClock) {
  sandbox::Machine machine;
  // Static, because a member function of a local class cannot use the automatic variables around
  // it.
  static const auto stall = BootServices()->Stall;
  struct Interrupted {
    static EFI_STATUS EFIAPI Stall(UINTN microseconds) {
      // Only the first stall is stretched: the real function is put back before it is called.
      BootServices()->Stall = stall;
      return stall(20 * microseconds);
    }
  };
  BootServices()->Stall = Interrupted::Stall;
  const uint64_t start = NowInMilliseconds();
  machine.Clock().Advance(1000);
  EXPECT_NEAR(NowInMilliseconds() - start, 1000, 10);
}

TEST_F(TimingTest, AStallIsMadeUpForAndTheTicksStayInPhase) {
  Counter counter;
  timers.AddClientTimer(&counter, 1);
  // An interval of 1 is 100 ms: 350 ms hold three ticks, and the 50 ms left over count towards the
  // fourth.
  PassAfter(350);
  EXPECT_EQ(counter.count, 3);
  PassAfter(50);
  EXPECT_EQ(counter.count, 4);
}

TEST_F(TimingTest, AnElementTimerCanBeHandedOn) {
  CElement* first = page->Add<Probe>(log, "first")->GetElement();
  const TimerHandle handle = timers.AddElementTimer(first, 10, 7);
  PassAfter(1500);
  first->RemoveFromParent();
  // The timer ticked at 1000 ms and is 500 ms into its next interval. Handing it on keeps that
  // phase, so the second element hears from it after another 500 ms.
  timers.SetTimerElement(handle, page->Add<Probe>(log, "second")->GetElement());
  PassAfter(500);
  timers.RemoveTimer(handle);
  PassAfter(5000);
  EXPECT_THAT(log, ElementsAre("first timer 7", "second timer 7"));
}

TEST_F(TimingTest, ClientTimersFillUpAndEndWithTheirClient) {
  auto counter = std::make_unique<Counter>();
  for (int i = 0; i < 64; ++i) timers.AddClientTimer(counter.get(), 1);
  // None of these may free a slot: 0x80000040 is one past the 64 that the table holds. The next
  // timer must still be refused.
  for (TimerHandle stray : {NO_TIMER, 64u, 0x80000040u}) timers.RemoveTimer(stray);
  EXPECT_EQ(timers.AddClientTimer(counter.get(), 1), NO_TIMER);
  timers.RemoveTimer(0x80000005);
  EXPECT_EQ(timers.AddClientTimer(counter.get(), 0), 0x80000005u);
  PassAfter(100);
  // The timer with interval 0 holds the freed slot but does not tick, which leaves 63 of the 64.
  EXPECT_EQ(counter->count, 63);
  counter.reset();
  // Nothing is expected here but that the pass does not call the destroyed counter.
  PassAfter(100);
}

TEST_F(TimingTest, AnAnimationWaitsRunsPausesAndEnds) {
  CAnimation animation(&viewer, 0, 200);
  animation.SetDelay(100);
  animation.Start();
  PassAfter(50);
  PassAfter(100);
  animation.Stop();
  PassAfter(1000);
  animation.Resume();
  PassAfter(50);
  PassAfter(100);
  // The 0 comes while the delay lasts. At 150 ms, 50 of the 200 ms have run, hence 0.25; the
  // second spent stopped does not count, so 50 ms more give 0.5.
  EXPECT_THAT(viewer.values, ElementsAre(0, 0.25, 0.5, 1));
  EXPECT_EQ(viewer.ends, 1);
  EXPECT_FALSE(GetApplication().IsAppEventRequested(APP_EVENT_ANIMATE));
}

TEST_F(TimingTest, AnAutoReversingAnimationComesBackToZero) {
  CAnimation animation(&viewer, 0, 200, EaseOutQuad);
  animation.SetRepeat(CAnimation::Repeat::AUTO_REVERSE);
  animation.Start();
  for (uint64_t ms : {100, 100, 50, 150}) PassAfter(ms);
  // The way back runs the same curve in reverse: 50 ms after the turn the time stands at 0.75, and
  // 1 - 0.25 * 0.25 is 0.9375.
  EXPECT_THAT(viewer.values, ElementsAre(0.75, 1, DoubleEq(0.9375), 0));
  EXPECT_TRUE(animation.IsRunning());
}

TEST_F(TimingTest, ARestartedAnimationKeepsItsOneSlot) {
  auto earlier = std::make_unique<CAnimation>(nullptr, 0, 100);
  auto animation = std::make_unique<CAnimation>(&viewer, 0, 100);
  earlier->Start();
  animation->Start();
  earlier.reset();
  // The earlier slot is free by now. Taking it as well would have the viewer told twice in each
  // pass.
  animation->Start();
  PassAfter(50);
  animation.reset();
  PassAfter(10);
  EXPECT_THAT(viewer.values, ElementsAre(0.5));
}

TEST_F(TimingTest, OnlyRunningAnimationsFillTheTable) {
  std::vector<std::unique_ptr<CAnimation>> others;
  while (others.size() < CAnimationManager::SLOTS) {
    others.emplace_back(std::make_unique<CAnimation>(nullptr, 0, 100))->Start();
  }
  CAnimation animation(&viewer, 0, 100);
  animation.Start();
  // The start above found no slot, so nothing is reported. The same 100 ms end the others, which
  // frees their slots although the objects live on.
  PassAfter(100);
  EXPECT_TRUE(viewer.values.empty());

  animation.Start();
  others.clear();  // The one that gave way must not take the slot with it.
  PassAfter(50);
  EXPECT_THAT(viewer.values, ElementsAre(0.5));
}

TEST_F(TimingTest, AClientMayRestartOrDestroyItsAnimation) {
  auto animation = std::make_unique<CAnimation>(&viewer, 0, 100);
  viewer.onEnd = [&] { animation->Start(); };
  animation->Start();
  animation->Finish();
  EXPECT_TRUE(animation->IsRunning());
  // The final step destroys the animation before its end can be reported, so the count of ends
  // stays at 1.
  viewer.onStep = [&] { animation.reset(); };
  PassAfter(100);
  EXPECT_THAT(viewer.values, ElementsAre(1, 1));
  EXPECT_EQ(viewer.ends, 1);
}

TEST_F(TimingTest, AFlingGlidesAsFarAsItsSpeedCarries) {
  auto* sheet = Place<CWidget>(page, 0, 0, 100, 100);
  sheet->SetKinetic(true);
  // Moves within one millisecond count as 1 ms apart: 3 pixels a move is 3000 pixels a second.
  const struct {
    int moves, pixels;
    uint64_t interval, ms;
    // The glides fit v * v / 2800 pixels in v / 1400 seconds, but no less than 500 ms: 140 pixels
    // a second give 7 pixels. At 40 the result is below one pixel and nothing moves, and four
    // moves are too few for a fling.
    int glide;
  } flings[] = {{5, 70, 50, 1000, 700}, {5, 7, 50, 500, 7}, {4, 70, 50, 0, 0}, {5, 2, 50, 0, 0}, {5, 3, 0, 2142, 3214}};
  for (const auto& fling : flings) {
    // Puts the sheet back under the press at 50, 50, from where the last glide may have carried it
    // away.
    sheet->GetElement()->SetY(0);
    Swipe(fling.moves, fling.pixels, fling.interval);
    const int dragged = fling.moves * fling.pixels;
    EXPECT_EQ(sheet->GetElement()->GetY(), dragged);
    if (fling.ms != 0) {
      PassAfter(fling.ms / 2);
      // The glide slows down evenly, so half of its time covers three quarters of its way.
      EXPECT_EQ(sheet->GetElement()->GetY(), dragged + fling.glide * 3 / 4);
      PassAfter(fling.ms / 2);
    }
    EXPECT_FALSE(sheet->GetKineticScroller().IsFlinging());
    EXPECT_EQ(sheet->GetElement()->GetY(), dragged + fling.glide);
  }
}

// 1400 pixels a second across and 140 along: the glide is the 7 pixels of 0.5 s, and not stretched to 1 s.
TEST_F(TimingTest, AOneWayScrollerFlingsAlongItsAxisAlone) {
  CElement* sheet = page->AddElement();
  CKineticScroller scroller(AXIS_VERTICAL);
  scroller.SetTarget(sheet);
  Point(50, 50, true);
  scroller.StopFling();
  for (int move = 1; move <= 5; ++move) {
    machine.Clock().Advance(50);
    Point(50 + move * 70, 50 + move * 7, true);
  }
  scroller.Fling();  // as its owner does on the release, before the pointer listeners hear of it
  PassAfter(500);
  EXPECT_FALSE(scroller.IsFlinging());
  EXPECT_EQ(sheet->GetX(), 0);
  EXPECT_EQ(sheet->GetY(), 35 + 7);
}

TEST_F(TimingTest, ScrollingKeepsToItsLimitsStepsAndScrollBar) {
  auto* sheet = Place<CWidget>(page, 0, 0, 100, 912);
  sheet->SetKinetic(true);
  CKineticScroller& scroller = sheet->GetKineticScroller();
  const auto endOfSwipe = [&] {
    sheet->GetElement()->SetY(0);
    Swipe(5, 70);
    PassAfter(1000);
    return sheet->GetElement()->GetY();
  };
  scroller.SetSnapSteps(0, 400);
  // 350 pixels dragged and 700 of glide make 1050, and the nearest multiple of 400 is 1200.
  EXPECT_EQ(endOfSwipe(), 1200);
  scroller.SetLimitsY({.maximum = 0});
  // The steps are still set, but the maximum wins over them.
  EXPECT_EQ(endOfSwipe(), 0);
  scroller.GetDragTracker().SetScrollBarMode(true);
  EXPECT_EQ(endOfSwipe(), -700);
}

TEST_F(TimingTest, AFrameIsDraggedOrResized) {
  auto* window = Place<CWidget>(page, 10, 10, 100, 100);
  CElement* outer = window->GetElement();
  // A sibling in front of the window, so that ending as the last child shows that the window was
  // raised.
  page->AddElement();
  window->SetResizable(true);
  window->GetResizeTracker().SetLimitsY({.minimum = 50, .maximum = 130});
  Swipe(2, 20);
  // 40 pixels down would make the height 140; the limit holds it at 130. The swipe is straight, so
  // the width stays.
  EXPECT_EQ(outer->GetScreenRect(), (kit::IntRect{10, 10, 110, 140}));

  window->SetDraggable(true);
  Swipe(2, 10);
  Point(500, 500, false);
  // Once draggable, the window moves by the 20 pixels and keeps its size. The released pointer at
  // 500, 500 no longer pulls it along.
  EXPECT_EQ(outer->GetScreenRect(), (kit::IntRect{10, 30, 110, 160}));
  EXPECT_EQ(page->GetLastChild(), outer);

  Point(50, 50, true);
  // The element goes in the middle of a drag, and the next move has to cope without it.
  outer->RemoveFromParent();
  Point(60, 60, true);
}

}  // namespace
