#include "post/boot/boot_hot_keys.h"

#include "engine/support/nvram.h"
#include "platform/firmware.h"
#include "post/boot/boot_manager.h"
#include "post/boot/option_variables.h"

namespace {

constexpr uint32_t BOOT_OPTION_SUPPORT_KEYS = 0x01;

void AnnounceHotKeySupport() {
  uint32_t attributes = VARIABLE_BS_RT;
  uint32_t support = ReadNvramValue<uint32_t>(u"BootOptionSupport", EFI_GLOBAL_VARIABLE, &attributes).value_or(0);
  support |= BOOT_OPTION_SUPPORT_KEYS;
  WriteNvram(u"BootOptionSupport", EFI_GLOBAL_VARIABLE, attributes, BytesOf(support));
}

}  // namespace

void LoadBootOptionHotKeys() {
  CurrentBootManager().hotKeys.clear();
  AnnounceHotKeySupport();
  OptionVariables variables;
  ListOptionVariables(variables);
  for (const OptionVariable& key : variables.keys) AddBootOptionHotKey(key.name);
}

void AddBootOptionHotKey(const std::u16string& variableName) {
  const auto hotKey = ParseKeyOption(GetVariableAlloc(variableName.c_str(), EFI_GLOBAL_VARIABLE));
  if (!hotKey) return;
  const PoolBuffer target =
      GetVariableAlloc(BootOptionVariable(hotKey->optionNumber).name.c_str(), EFI_GLOBAL_VARIABLE);
  uint32_t crc = 0;
  if (target.empty() || IsError(BootServices()->CalculateCrc32(target.data(), target.size(), &crc))) return;
  if (crc != 0 && crc == hotKey->optionCrc) CurrentBootManager().hotKeys.push_back(*hotKey);
}
