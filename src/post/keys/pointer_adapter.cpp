#include "post/keys/pointer_adapter.h"

#include "post/post_session.h"

namespace {

struct Position {
  int32_t x = 0;
  int32_t y = 0;
};

Position ReadPosition(PointerCursorProtocol* protocol) {
  Position position;
  int32_t unusedButtons = 0;
  protocol->Update(protocol);
  protocol->GetPosition(protocol, &position.x, &position.y, &unusedButtons);
  return position;
}

PointerButtonState ReadButtons(PointerCursorProtocol* protocol) {
  PointerButtonState buttons = PointerButtonState::NONE;
  protocol->GetButtonState(protocol, &buttons);
  return buttons;
}

}  // namespace

PointerAdapter::PointerAdapter(PointerCursorProtocol* protocol) : protocol_(protocol) {
  if (!protocol) return;
  const Position position = ReadPosition(protocol);
  x_ = position.x;
  y_ = position.y;
  buttons_ = ReadButtons(protocol);
}

EFI_STATUS PointerAdapter::ReadPointerEvent(PointerState& event) {
  if (!protocol_) return EFI_UNSUPPORTED;
  const auto [x, y] = ReadPosition(protocol_);
  const bool routed = CurrentPost().clientPointerRoute && CurrentPost().clientPointerRoute(x, y);
  const PointerButtonState buttons = routed ? PointerButtonState::NONE : ReadButtons(protocol_);
  if (!routed && x == x_ && y == y_ && buttons == buttons_) return EFI_NOT_READY;

  x_ = x;
  y_ = y;
  buttons_ = buttons;
  event = {
      .x = static_cast<uint32_t>(x),
      .y = static_cast<uint32_t>(y),
      .left = buttons == PointerButtonState::LEFT,
      .right = buttons == PointerButtonState::RIGHT,
      .button3 = buttons == PointerButtonState::MIDDLE,
      .wheelUp = buttons == PointerButtonState::WHEEL_UP,
      .wheelDown = buttons == PointerButtonState::WHEEL_DOWN,
  };
  return EFI_SUCCESS;
}
