// Periodic timers, counted in ticks of 100 ms by the message loop. A late pass makes up for the ticks it missed.
#pragma once

#include <array>
#include <cstdint>

#include "gui/core/listeners.h"
#include "gui/core/weak_element.h"

using TimerHandle = uint32_t;
constexpr TimerHandle NO_TIMER = 0xFFFFFFFF;

// A client's timers end when it is destroyed.
class CTimerClient {
 public:
  virtual void OnTimer() = 0;

 protected:
  ~CTimerClient();
};

class CTimerManager final : public CTickHandler {
 public:
  static constexpr uint32_t TICK_MS = 100;
  static constexpr size_t TIMERS_PER_KIND = 64;
  static constexpr TimerHandle FIRST_CLIENT_TIMER = 0x80000000;

  CTimerManager();

  // Both give NO_TIMER when their table is full. A timer of 0 ticks never fires.
  TimerHandle AddClientTimer(CTimerClient* client, uint32_t ticks);
  // Calls the element's OnTimer(parameter). The timer ends when the element is destroyed.
  TimerHandle AddElementTimer(CElement* element, uint32_t ticks, uint32_t parameter = 0);
  // Hands an element timer to another element without disturbing its count. This also revives a timer whose element
  // was destroyed.
  void SetTimerElement(TimerHandle handle, CElement* element);
  // Ignores NO_TIMER and any other handle that names no timer.
  void RemoveTimer(TimerHandle handle);
  void RemoveTimersOf(const CTimerClient* client);

  void OnTick() override;

 private:
  struct Countdown {
    uint32_t reload = 0;
    uint32_t remaining = 0;

    bool Expires();
  };
  struct ElementTimer {
    WeakElement element;
    Countdown countdown;
    uint32_t parameter = 0;
  };
  struct ClientTimer {
    CTimerClient* client = nullptr;
    Countdown countdown;
  };

  std::array<ElementTimer, TIMERS_PER_KIND> elementTimers_;
  std::array<ClientTimer, TIMERS_PER_KIND> clientTimers_;
};

CTimerManager& GetTimerManager();
