#include "post/keys/pointer_adapter.h"

#include <gtest/gtest.h>

#include "platform/firmware.h"
#include "sandbox/machine.h"

namespace {

TEST(PointerAdapter, ReportsEachChangeOnce) {
  sandbox::Machine machine;
  machine.InstallBoard();
  machine.Screen().SetMode({1024, 768});
  auto* protocol = LocateProtocol<PointerCursorProtocol>();
  protocol->SetBounds(protocol, 0, 0, 1024, 768);

  PointerAdapter adapter(protocol);
  std::string events;
  machine.Start([&] {
    for (PointerState state;; BootServices()->Stall(1000)) {
      if (adapter.ReadPointerEvent(state) == EFI_NOT_READY) continue;
      events += std::to_string(state.x) + "," + std::to_string(state.y) + (state.left ? "L" : "") +
                (state.right ? "R" : "") + (state.wheelUp ? "U" : "") + (state.wheelDown ? "D" : "") + " ";
    }
  });
  machine.Click(10, 20);
  machine.ButtonDown(sandbox::Button::RIGHT);
  machine.ButtonUp(sandbox::Button::RIGHT);
  machine.Wheel(1);
  machine.RunFor(100);
  EXPECT_EQ(events, "10,20 10,20L 10,20 10,20R 10,20 10,20U 10,20 ");
}

}  // namespace
