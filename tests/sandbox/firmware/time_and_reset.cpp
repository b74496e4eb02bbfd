#include <ctime>

#include "sandbox/clock.h"
#include "sandbox/firmware/runtime.h"
#include "sandbox/host/scheduler.h"
#include "sandbox/host/service.h"

namespace sandbox {
namespace {

constexpr int TM_BASE_YEAR = 1900;
constexpr int FIRST_YEAR = 1970, LAST_YEAR = 2099;
constexpr int16_t UNSPECIFIED_TIME_ZONE = 0x7FF;
constexpr EFI_TIME FACTORY_TIME = {.Year = 2024, .Month = 3, .Day = 15, .Hour = 10, .Minute = 30};

struct RealTimeClock {
  time_t secondsWhenSet;
  uint64_t setAt;
  EFI_TIME alarm;
  bool alarmEnabled;
} rtc;

EFI_STATUS GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) {
  if (!time) return EFI_INVALID_PARAMETER;
  const time_t seconds = rtc.secondsWhenSet + static_cast<time_t>((TheClock().Nanoseconds() - rtc.setAt) / SECOND);
  tm parts;
  gmtime_r(&seconds, &parts);
  *time = {.Year = static_cast<uint16_t>(parts.tm_year + TM_BASE_YEAR),
           .Month = static_cast<uint8_t>(parts.tm_mon + 1),
           .Day = static_cast<uint8_t>(parts.tm_mday),
           .Hour = static_cast<uint8_t>(parts.tm_hour),
           .Minute = static_cast<uint8_t>(parts.tm_min),
           .Second = static_cast<uint8_t>(parts.tm_sec),
           .TimeZone = UNSPECIFIED_TIME_ZONE};
  if (capabilities) *capabilities = {.Resolution = 1, .Accuracy = 50'000'000};
  return EFI_SUCCESS;
}

// None when a field is out of range, which timegm shows by carrying it into the next.
std::optional<time_t> ToSeconds(const EFI_TIME* time) {
  if (!time || time->Year < FIRST_YEAR || time->Year > LAST_YEAR || time->Nanosecond >= SECOND) return std::nullopt;
  tm parts = {time->Second, time->Minute, time->Hour, time->Day, time->Month - 1, time->Year - TM_BASE_YEAR};
  const time_t seconds = timegm(&parts);
  const bool unchanged = parts.tm_sec == time->Second && parts.tm_min == time->Minute && parts.tm_hour == time->Hour &&
                         parts.tm_mday == time->Day && parts.tm_mon == time->Month - 1;
  return unchanged ? std::optional(seconds) : std::nullopt;
}

EFI_STATUS SetTime(const EFI_TIME* time) {
  const std::optional<time_t> seconds = ToSeconds(time);
  if (!seconds) return EFI_INVALID_PARAMETER;
  rtc.secondsWhenSet = *seconds;
  rtc.setAt = TheClock().Nanoseconds();
  return EFI_SUCCESS;
}

EFI_STATUS GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) {
  if (!enabled || !pending || !time) return EFI_INVALID_PARAMETER;
  *enabled = rtc.alarmEnabled;
  *pending = false;
  *time = rtc.alarm;
  return EFI_SUCCESS;
}

EFI_STATUS SetWakeupTime(BOOLEAN enable, const EFI_TIME* time) {
  if (enable && !ToSeconds(time)) return EFI_INVALID_PARAMETER;
  if (enable) rtc.alarm = *time;
  rtc.alarmEnabled = enable;
  return EFI_SUCCESS;
}

void ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) { StopMachine(static_cast<Stop>(type)); }

}  // namespace

void InitTimeAndReset(EFI_RUNTIME_SERVICES& services) {
  Bind<GetTime>(services.GetTime);
  Bind<SetTime>(services.SetTime);
  Bind<GetWakeupTime>(services.GetWakeupTime);
  Bind<SetWakeupTime>(services.SetWakeupTime);
  Bind<ResetSystem>(services.ResetSystem);
  BindStatus<EFI_UNSUPPORTED>(services.GetNextHighMonotonicCount);
}

void ClearRealTimeClock() {
  rtc = {.alarm = FACTORY_TIME};
  SetTime(&FACTORY_TIME);
}

}  // namespace sandbox
