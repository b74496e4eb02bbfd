#include "pages/system_info/zy_profile.h"

#include "engine/variables/variable_cache.h"
#include "pages/cached_settings.h"
#include "pages/run_state.h"
#include "post/overclock_settings.h"

namespace {

constexpr size_t SETUP_ZY_PROFILE = 630;
constexpr uint8_t PROFILE_COUNT = 4;

struct ProfileSettings {
  uint8_t powerSaving;
  uint8_t autoTuning;

  bool operator==(const ProfileSettings&) const = default;
};
// By profile. ZY_CUSTOMIZED has none of its own.
constexpr ProfileSettings PROFILE_SETTINGS[] = {{1, 0}, {0, 0}, {0, 1}};

struct ProfileState {
  std::optional<ProfileSettings> snapshot;
};

uint8_t* FindProfile() {
  const MutableByteSpan setup = FindCachedSettings(u"Setup", SETUP_ZY_PROFILE + 1);
  return setup.empty() ? nullptr : &setup[SETUP_ZY_PROFILE];
}

MutableByteSpan FindOverclockSettings() {
  return FindCachedSettings(OVERCLOCK_SETTINGS_NAME, OVERCLOCK_POWER_SAVING + 1, OcSettingsVariableGuid);
}

std::optional<ProfileSettings> CurrentSettings() {
  const ByteSpan settings = FindOverclockSettings();
  if (settings.empty()) return std::nullopt;
  return ProfileSettings{settings[OVERCLOCK_POWER_SAVING], settings[OVERCLOCK_AUTO_TUNING]};
}

}  // namespace

ZyProfileChoice GetZyProfile() {
  const uint8_t* profile = FindProfile();
  return {profile ? *profile : uint8_t{ZY_NORMAL}, PROFILE_COUNT};
}

void SetZyProfile(uint8_t profile) {
  uint8_t* stored = FindProfile();
  if (!stored || *stored == profile) return;
  *stored = profile;
  ApplyZyProfileToSettings();
  Settings().RequireReset();
}

void ApplyZyProfileToSettings() {
  const uint8_t* profile = FindProfile();
  const MutableByteSpan settings = FindOverclockSettings();
  if (!profile || settings.empty() || *profile >= std::size(PROFILE_SETTINGS)) return;
  settings[OVERCLOCK_POWER_SAVING] = PROFILE_SETTINGS[*profile].powerSaving;
  settings[OVERCLOCK_AUTO_TUNING] = PROFILE_SETTINGS[*profile].autoTuning;
  SnapshotZyProfileSettings();
}

void SnapshotZyProfileSettings() { RunState<ProfileState>().snapshot = CurrentSettings(); }

void CheckZyProfile() {
  uint8_t* profile = FindProfile();
  const auto current = CurrentSettings();
  if (!profile || !current) return;
  auto& snapshot = RunState<ProfileState>().snapshot;
  if (!snapshot) snapshot = current;
  if (snapshot != current) *profile = ZY_CUSTOMIZED;
}
