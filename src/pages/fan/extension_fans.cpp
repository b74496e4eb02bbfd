/*
 * Programs fan channels through the registers of the SIO access protocol. Select points the
 * controller at one channel, and the temperature and duty registers written next then belong to
 * it, while the flag registers hold one bit for each channel. ApplySioFanProfile writes the curve,
 * the drive type, the permission to stop and the curve flag, in that order.
 */
#include "pages/fan/extension_fans.h"

#include "platform/firmware.h"
#include "platform/uefi/fan_controllers.h"

namespace {

constexpr uint8_t UNIT = 5;
constexpr uint8_t BANK_SELECT = 0xFF;
constexpr uint8_t CHANNEL_SELECT = 0x43;
constexpr uint8_t FIRST_CHANNEL = 10;
constexpr uint8_t TEMPERATURES[] = {0x4A, 0x4C, 0x4E};
constexpr uint8_t DUTIES[] = {0x4B, 0x4D, 0x4F};

// A register with one bit for each channel.
struct ChannelFlag {
  uint8_t index;
  uint8_t firstBit;
};
constexpr ChannelFlag PWM = {0x80, 0x10};
constexpr ChannelFlag MAY_STOP = {0x86, 0x01};
constexpr ChannelFlag FOLLOWS_CURVE = {0x69, 0x04};

// The parameter doubles as the read buffer, so without the protocol the caller gets its own
// default back.
uint8_t Read(uint8_t index, uint8_t otherwise = 0) {
  if (const auto* controller = LocateProtocol<SioAccessProtocol>()) controller->Read(UNIT, index, &otherwise);
  return otherwise;
}

void Write(uint8_t index, uint8_t value) {
  if (const auto* controller = LocateProtocol<SioAccessProtocol>()) controller->Write(UNIT, index, value);
}

void Select(uint8_t channel) {
  Write(BANK_SELECT, 0);
  // Channel 2 is selected as 10 + 2 = 12.
  Write(CHANNEL_SELECT, FIRST_CHANNEL + channel);
}

// Changes one channel's bit and writes the others back as read. For PWM and channel 2 the bit is
// 0x10 << 2 = 0x40.
void SetFlag(ChannelFlag flag, uint8_t channel, bool on) {
  const uint8_t bit = flag.firstBit << channel;
  Write(flag.index, (Read(flag.index) & ~bit) | (on ? bit : 0));
}

}  // namespace

void SioSetCurve(uint8_t channel, FanPoint first, FanPoint second, FanPoint third) {
  const FanPoint points[] = {first, second, third};
  Select(channel);
  for (size_t i = 0; i < std::size(points); ++i) Write(TEMPERATURES[i], points[i].temperature);
  for (size_t i = 0; i < std::size(points); ++i) Write(DUTIES[i], points[i].duty);
}

void SioSetDriveMode(uint8_t channel, FanDrive drive) {
  Select(channel);
  SetFlag(PWM, channel, drive == FanDrive::Pwm);
}

FanDrive SioGetDriveMode(uint8_t channel) {
  // The shift binds tighter than &, so this tests the channel's own bit. The default has all bits
  // set, which reads as PWM.
  return Read(PWM.index, UINT8_MAX) & PWM.firstBit << channel ? FanDrive::Pwm : FanDrive::Dc;
}

void ApplySioFanProfile(const FanRecord& record, FanProfile profile, bool stop, FanDrive drive, uint8_t channel) {
  Select(channel);
  // A profile beyond FullSpeed has no curve here, so the curve registers keep their values.
  if (profile <= FanProfile::FullSpeed) {
    const FanCurve& curve = record.CurveOf(profile);
    // The controller takes three points of the curve's five: points 1 to 3 for Manual, where the
    // user's own points lie, and 0 to 2 for the others.
    const size_t first = profile == FanProfile::Manual ? 1 : 0;
    SioSetCurve(channel, PointOf(curve, first), PointOf(curve, first + 1), PointOf(curve, first + 2));
  }
  SioSetDriveMode(channel, drive);
  if (drive == FanDrive::Dc) {
    Select(channel);
    SetFlag(MAY_STOP, channel, stop);
  }
  SetFlag(FOLLOWS_CURVE, channel, true);
}
