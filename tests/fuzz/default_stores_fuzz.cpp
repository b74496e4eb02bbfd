// The input is, all at once, every NVRAM value that defaults are loaded from.
#include <cstdlib>

#include "engine/forms/defaults.h"
#include "engine/security/password.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/print.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/user_defaults.h"
#include "sandbox/firmware/runtime.h"
#include "sandbox/machine.h"

namespace {

// Builds a fresh set of variable tables for each input, stores the input under several names and
// runs the loading of defaults, the cache and the legacy orders over it. The setup and password
// variables get fixed values instead, which gives the password check something known to compare.
// Stored variables and the cache are cleared first because the machine outlives the input.
constexpr EFI_GUID VENDOR = Guid("00112233-4455-6677-8899-AABBCCDDEEFF");
constexpr EFI_GUID IMAGES = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sandbox::Bytes input(data, data + size);
  const sandbox::Bytes passwords(sizeof(PasswordRecord), 1);
  // One machine serves every input: making it takes far longer than a run.
  static sandbox::Machine machine({.modes = {}});
  sandbox::EraseVariables();
  ReleaseVariableCache();
  SetupTables& tables = BeginWorkingCopy();
  // Each entry is named by its own index, so index 3 is stored as "3" and store can find the name
  // from the index.
  for (uint32_t index = 0; index <= VARIABLE_LEGACY_DEV_ORDER; ++index) {
    tables.variables.push_back({.guid = VENDOR, .name = Format(u"%d", index), .flags = VARIABLE_FLAG_NVRAM, .size = 2});
  }
  const auto store = [&](uint32_t index, const sandbox::Bytes& value) {
    machine.Nvram().Set(tables.variables[index].name, VENDOR, value);
  };
  store(VARIABLE_SETUP, {1, 2});
  store(VARIABLE_PASSWORDS, passwords);
  for (const uint32_t index : {VARIABLE_USER_DEFAULTS, VARIABLE_BOOT_ORDER, VARIABLE_LEGACY_DEV_ORDER}) {
    store(index, input);
  }
  machine.Nvram().Set(u"StdDefaults", IMAGES, input);
  machine.Nvram().Set(u"DefaultBootOrder", DefaultBootOrderGuid, input);

  LoadDefaultOrders();
  // Whatever the other stores hold, the password fields must come out of the default loading
  // exactly as stored.
  if (std::memcmp(Settings().standardDefaults[VARIABLE_PASSWORDS].data(), passwords.data(), PASSWORD_FIELDS_SIZE))
    std::abort();
  LoadVariableCache(&Settings().standardDefaults);
  RestoreVariableSnapshot();
  SaveLegacyOrders(Settings().cache[VARIABLE_LEGACY_DEV_ORDER]);
  return 0;
}
