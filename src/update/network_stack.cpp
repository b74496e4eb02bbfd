#include "update/network_stack.h"

#include "engine/support/nvram.h"
#include "pages/dialogs/message_box.h"
#include "post/flow/post_state.h"
#include "strings/update.h"
#include "update/flashing.h"

namespace {

constexpr EFI_GUID NetworkStackGuid = Guid("D1405D16-7AFC-4695-BB12-41459D3695A2");
constexpr size_t STACK_ENABLED = 0;
// Bytes of the variable Setup. While legacy support is on, the controllers' UEFI drivers have to be chosen.
constexpr size_t SETUP_LEGACY_SUPPORT = 618;
constexpr size_t SETUP_NETWORK_DRIVERS = 625;
constexpr uint8_t UEFI_DRIVERS = 6;

class StoredVariable {
 public:
  StoredVariable(const char16_t* name, const EFI_GUID& guid)
      : name_(name), guid_(guid), value_(GetVariableAlloc(name, guid, &attributes_)) {}

  bool Has(size_t offset) const { return offset < value_.size(); }
  uint8_t At(size_t offset) const { return ReadAt<uint8_t>(value_, offset); }
  bool Store(size_t offset, uint8_t byte) {
    value_[offset] = byte;
    return !IsError(WriteNvram(name_, guid_, attributes_, value_));
  }

 private:
  const char16_t* name_;
  EFI_GUID guid_;
  uint32_t attributes_ = 0;
  PoolBuffer value_;
};

}  // namespace

bool EnsureNetworkStack() {
  StoredVariable stack(u"NetworkStackVar", NetworkStackGuid);
  StoredVariable setup(u"Setup", SetupVariableGuid);
  const bool hasDrivers = setup.At(SETUP_NETWORK_DRIVERS) == UEFI_DRIVERS || setup.At(SETUP_LEGACY_SUPPORT) != 1;
  if (stack.At(STACK_ENABLED) == 1 && hasDrivers) return true;
  if (MessageBoxIds(STR_FLASH_METHOD_TITLE, STR_NET_ENABLE_QUESTION, MESSAGE_BOX_YES_NO) != ANSWER_OK) return false;

  // A variable that cannot be read is not made up: that would replace all the settings in it.
  if (stack.Has(STACK_ENABLED) && setup.Has(SETUP_NETWORK_DRIVERS) && stack.Store(STACK_ENABLED, 1) &&
      setup.Store(SETUP_NETWORK_DRIVERS, UEFI_DRIVERS)) {
    WriteNvram(u"EnterZyUpdate", EnterZyUpdateGuid, VARIABLE_NV_BS, BytesOf(uint8_t{1}));
    ColdReset();
  }
  MessageBoxIds(STR_FLASH_METHOD_TITLE, STR_NET_NOT_ENABLED);
  return false;
}
