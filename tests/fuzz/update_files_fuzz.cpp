// Any bytes as the update server's index, as its archive, and as the signed driver inside that.
#include <cstdlib>

#include "sandbox/machine.h"
#include "update/authenticode.h"
#include "update/net/net_settings.h"
#include "update/update_archive.h"
#include "update/update_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::Machine machine({.modes = {}, .consoles = false});
  const UpdateIndex index = AnalyzeIdx({reinterpret_cast<const char*>(data), size});
  for (size_t i = 0; i < index.count; ++i) {
    if (index.entries[i].Name.empty() || index.entries[i].Version > index.entries[0].Version) std::abort();
  }
  ArchiveEntry entry;
  if (!IsError(UnzipRom({data, size}, entry)) && entry.name.find_first_of(u"/\\") != entry.name.npos) std::abort();
  // The corpus was signed with a key that no build has.
  if (!IsError(VerifyAuthenticode({data, size}, UPDATE_CERTIFICATE))) std::abort();
  return 0;
}
