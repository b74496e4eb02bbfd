#include "gui/core/timer_manager.h"

#include "gui/core/application.h"
#include "gui/core/element.h"

namespace {

// Null until a timer is wanted, so that a client that never had one does not start the ticks by being destroyed.
CTimerManager* manager = nullptr;

}  // namespace

CTimerClient::~CTimerClient() {
  if (manager) manager->RemoveTimersOf(this);
}

CTimerManager& GetTimerManager() {
  if (!manager) manager = new CTimerManager;
  return *manager;
}

CTimerManager::CTimerManager() { GetApplication().AddTickHandler(this, TICK_MS); }

TimerHandle CTimerManager::AddClientTimer(CTimerClient* client, uint32_t ticks) {
  for (TimerHandle index = 0; index < TIMERS_PER_KIND; ++index) {
    if (clientTimers_[index].client) continue;
    clientTimers_[index] = {client, {ticks, ticks}};
    return FIRST_CLIENT_TIMER + index;
  }
  return NO_TIMER;
}

TimerHandle CTimerManager::AddElementTimer(CElement* element, uint32_t ticks, uint32_t parameter) {
  for (TimerHandle index = 0; index < TIMERS_PER_KIND; ++index) {
    if (elementTimers_[index].element) continue;
    elementTimers_[index] = {element, {ticks, ticks}, parameter};
    return index;
  }
  return NO_TIMER;
}

void CTimerManager::SetTimerElement(TimerHandle handle, CElement* element) {
  if (handle < TIMERS_PER_KIND) elementTimers_[handle].element = element;
}

void CTimerManager::RemoveTimer(TimerHandle handle) {
  if (handle < TIMERS_PER_KIND) {
    elementTimers_[handle] = {};
  } else if (handle - FIRST_CLIENT_TIMER < TIMERS_PER_KIND) {
    clientTimers_[handle - FIRST_CLIENT_TIMER] = {};
  }
}

void CTimerManager::RemoveTimersOf(const CTimerClient* client) {
  for (ClientTimer& timer : clientTimers_) {
    if (timer.client == client) timer = {};
  }
}

bool CTimerManager::Countdown::Expires() {
  if (remaining == 0 || --remaining != 0) return false;
  remaining = reload;
  return true;
}

void CTimerManager::OnTick() {
  for (ElementTimer& timer : elementTimers_) {
    if (timer.element && timer.countdown.Expires()) timer.element->OnTimer(timer.parameter);
  }
  for (ClientTimer& timer : clientTimers_) {
    if (timer.client && timer.countdown.Expires()) timer.client->OnTimer();
  }
}
