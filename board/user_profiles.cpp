#include "board/user_profiles.h"

#include <algorithm>
#include <vector>

#include "engine/support/nvram.h"
#include "platform/build_settings.h"
#include "platform/firmware.h"
#include "platform/uefi/setup_services.h"

namespace board {
namespace {

// Their values follow the header in this order. The passwords are in none of them.
constexpr const char16_t* PROFILE_VARIABLES[] = {u"Setup", u"SetupTimeout", u"SetupLedData"};

constexpr uint32_t PROFILE_SIGNATURE = 0x4F4D4356;  // "VCMO"
// To be raised when a setting moves within its variable.
constexpr uint32_t CONTROL_VERSION = 1;

struct ProfileHeader {
  uint32_t checksum;  // the CRC-32 of everything after it
  uint32_t signature;
  uint32_t platform;  // the CRC-32 of the board's model
  uint32_t controlVersion;
};
static_assert(sizeof(ProfileHeader) == 16);

std::vector<uint8_t> producedProfile;

uint32_t Checksum(ByteSpan bytes) {
  uint32_t checksum = 0;
  BootServices()->CalculateCrc32(const_cast<uint8_t*>(bytes.data()), bytes.size(), &checksum);
  return checksum;
}

uint32_t Platform() { return Checksum(BytesIn(std::u16string_view(BOARD_MODEL))); }

std::vector<MutableByteSpan> CachedValues() {
  std::vector<MutableByteSpan> values;
  for (const char16_t* name : PROFILE_VARIABLES) {
    void* value = nullptr;
    size_t size = 0;
    LocateProtocol<SetupServicesProtocol>()->FindVariable(name, &SetupVariableGuid, &value, &size);
    values.emplace_back(static_cast<uint8_t*>(value), size);
  }
  return values;
}

std::vector<uint8_t> ProduceProfile() {
  ProfileHeader header = {0, PROFILE_SIGNATURE, Platform(), CONTROL_VERSION};
  std::vector<uint8_t> profile(BytesOf(header).begin(), BytesOf(header).end());
  for (const MutableByteSpan value : CachedValues()) profile.insert(profile.end(), value.begin(), value.end());
  header.checksum = Checksum(ByteSpan(profile).subspan(sizeof(header.checksum)));
  std::ranges::copy(BytesOf(header), profile.begin());
  return profile;
}

UserProfileResult ApplyProfile(ByteSpan profile) {
  ByteReader reader(profile);
  const auto header = reader.Read<ProfileHeader>();
  if (reader.Failed() || header.signature != PROFILE_SIGNATURE ||
      header.checksum != Checksum(profile.subspan(sizeof(header.checksum)))) {
    return UserProfileResult::Damaged;
  }
  if (header.platform != Platform()) return UserProfileResult::OtherPlatform;
  if (header.controlVersion != CONTROL_VERSION || profile.size() != ProduceProfile().size()) {
    return UserProfileResult::OtherControlVersion;
  }
  for (const MutableByteSpan value : CachedValues()) std::ranges::copy(reader.ReadBytes(value.size()), value.begin());
  return UserProfileResult::Done;
}

UserProfileResult EFIAPI OnProfile(UserProfileMode mode, uint64_t* size, void** buffer) {
  if (mode == UserProfileMode::Apply) return ApplyProfile({static_cast<const uint8_t*>(*buffer), *size});
  producedProfile = ProduceProfile();
  *size = producedProfile.size();
  *buffer = producedProfile.data();
  return UserProfileResult::Done;
}

}  // namespace

EFI_STATUS OnUserProfileQuestion(const FormPackage::Call& call) {
  auto* services = LocateProtocol<SetupServicesProtocol>();
  if (call.action != EFI_BROWSER_ACTION_CHANGED || !services) return EFI_UNSUPPORTED;
  const EFI_STATUS status = services->LaunchUserProfile(OnProfile);
  producedProfile = std::vector<uint8_t>();
  return status;
}

}  // namespace board
