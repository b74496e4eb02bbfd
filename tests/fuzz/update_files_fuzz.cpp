// Any bytes as the update server's index, as its archive (whose entry is copied to a USB stick), and as the signed
// driver inside that.
#include <cstdlib>

#include "engine/support/strings.h"
#include "sandbox/machine.h"
#include "update/authenticode.h"
#include "update/net/net_settings.h"
#include "update/net/update_archive.h"
#include "update/net/update_index.h"
#include "update/net/usb_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::Machine machine({.modes = {}, .consoles = false});
  const UpdateIndex index = AnalyzeIdx({reinterpret_cast<const char*>(data), size});
  for (size_t i = 0; i < index.count; ++i) {
    if (index.entries[i].Name.empty() || index.entries[i].Version > index.entries[0].Version) std::abort();
  }
  ArchiveEntry entry;
  if (!IsError(UnzipRom({data, size}, entry))) {
    if (entry.name.find_first_of(u"/\\") != entry.name.npos) std::abort();
    sandbox::Drive& stick = machine.AddDrive(sandbox::Bus::USB);
    CopyFileToUSB(entry.name, entry.data);
    for (const std::u16string& file : stick.Files()) {
      if (file.size() < 4 || !EqualsIgnoringCase(std::u16string_view(file).substr(file.size() - 4), u".cap")) {
        std::abort();
      }
    }
  }
  // The corpus was signed with a key that no build has.
  if (!IsError(VerifyAuthenticode({data, size}, UPDATE_CERTIFICATE))) std::abort();
  return 0;
}
