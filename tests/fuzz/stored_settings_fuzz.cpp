// The driver's own variables as an operating system or an older firmware may leave them: every variable of the setup
// data (Setup and its kin, the passwords, the timeout, the LED data), the favourites, the change log and the
// language. The input is a series of records: a byte that picks the variable, a 16-bit offset, a length byte and
// that many bytes, which replace the value's from the offset on. A length of 0 makes the offset the value's size.
#include <algorithm>
#include <cstdlib>

#include "engine/forms/defaults.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/language.h"
#include "engine/security/password.h"
#include "engine/setup_cleanup.h"
#include "engine/setup_data/setup_data.h"
#include "engine/support/nvram.h"
#include "pages/change_log/change_log.h"
#include "pages/favorites/favorite_list.h"
#include "pages/run_state.h"
#include "platform/byte_reader.h"
#include "sandbox/lasting_machine.h"

namespace {

struct StoredVariable {
  std::u16string name;
  EFI_GUID guid;
  std::optional<sandbox::Variable> loaded;  // as the board left it
};

// Read by the front end beside those of the setup data. Records pick them by these positions, and the setup data's
// variables by theirs after them.
constexpr std::pair<const char16_t*, EFI_GUID> FRONT_END_VARIABLES[] = {
    {u"MyFav", BoardVariableGuid},
    {u"CheckFavDelAll", BoardVariableGuid},
    {u"BiosEventLog", BoardVariableGuid},
    {u"PlatformLang", EFI_GLOBAL_VARIABLE},
    {u"PlatformLangCodes", EFI_GLOBAL_VARIABLE},
};

// Loading the driver takes as long as many inputs, so they share it.
class Board {
 public:
  Board() {
    if (IsError(machine_.LoadDriver())) std::abort();
    const sandbox::HostMemory lasting;
    // These first, so that the corpus picks the same variables whatever the setup data holds.
    for (const auto& [name, guid] : FRONT_END_VARIABLES) Note(name, guid);
    for (size_t index = 0; index < GetVariableCount(); ++index) {
      const VariableRecord& record = *GetVariableRecord(index);
      Note(record.name, record.guid);
    }
  }

  // Nothing of the input before may be left, or a finding would not repeat.
  void Store(ByteSpan input) {
    sandbox::Nvram& nvram = machine_.Nvram();
    nvram.ForgetAccesses();
    for (const StoredVariable& variable : variables_) {
      variable.loaded ? nvram.Set(variable.name, variable.guid, variable.loaded->data, variable.loaded->attributes)
                      : nvram.Delete(variable.name, variable.guid);
    }
    for (ByteReader reader(input); reader.Remaining() > 4;) {
      const StoredVariable& variable = variables_[reader.Read<uint8_t>() % variables_.size()];
      const size_t offset = reader.Read<uint16_t>(), size = reader.Read<uint8_t>();
      const ByteSpan bytes = reader.ReadBytes(std::min(size, reader.Remaining()));
      sandbox::Bytes value = nvram.Get(variable.name, variable.guid).value_or(sandbox::Bytes());
      value.resize(size == 0 ? offset : std::max(value.size(), offset + bytes.size()));
      std::ranges::copy(bytes, value.begin() + std::min(offset, value.size()));
      nvram.Set(variable.name, variable.guid, value);
    }
  }

 private:
  void Note(const std::u16string& name, const EFI_GUID& guid) {
    const sandbox::Variable* stored = machine_.Nvram().Find(name, guid);
    variables_.push_back({name, guid, stored ? std::optional(*stored) : std::nullopt});
  }

  sandbox::Machine& machine_ = sandbox::LastingMachine();
  std::vector<StoredVariable> variables_;
};

void UseStoredSettings() {
  const bool prepared = !IsError(PrepareSetupData());
  InitPlatformLanguage();
  GetHiiString(1);
  LoadPasswordVariable();
  GetPasswordState();
  ReadStoredChangeLog();
  if (prepared) {
    LoadMyFavorites();
    FavoriteQuestions();
    SaveMyFavorites();
    EndRunStates();
  }
  SetupCleanup(EFI_SUCCESS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Board board;
  board.Store({data, size});
  UseStoredSettings();
  return 0;
}
