#include "post/boot/option_variables.h"

#include <algorithm>

#include "engine/hii/hii_protocols.h"
#include "engine/support/hex.h"
#include "engine/support/print.h"
#include "engine/support/strings.h"
#include "platform/firmware.h"

namespace {

constexpr size_t NUMBER_DIGITS = 4;
constexpr size_t FIRST_NAME_SIZE = 80;
// A damaged store can hand out its names in a circle. No sound one holds this many.
constexpr size_t MAX_VARIABLES = 0x4000;

// False when the name could not be had; `status` tells the end of the list from a failure.
bool ReadNextName(PoolBuffer& name, EFI_GUID& guid, EFI_STATUS& status) {
  const auto next = [&](UINTN& size) {
    return RuntimeServices()->GetNextVariableName(&size, reinterpret_cast<char16_t*>(name.data()), &guid);
  };
  UINTN size = name.size();
  status = next(size);
  if (status == EFI_BUFFER_TOO_SMALL && size > name.size() && name.Resize(size)) status = next(size);
  return !IsError(status);
}

void AddIfMatching(EFI_UNICODE_COLLATION_PROTOCOL& collation, std::u16string name, std::u16string_view prefix,
                   std::vector<OptionVariable>& list) {
  if (name.size() != prefix.size() + NUMBER_DIGITS) return;
  std::u16string pattern = Format(u"%s[0-9a-f][0-9a-f][0-9a-f][0-9a-f]", prefix);
  if (!collation.MetaiMatch(&collation, name.data(), pattern.data())) return;
  if (std::ranges::find(list, name, &OptionVariable::name) != list.end()) return;
  uint16_t number = 0;
  for (char16_t digit : name.substr(prefix.size())) number = number * 16 + HexDigitValue(digit).value_or(0);
  list.push_back({std::move(name), number});
}

}  // namespace

EFI_STATUS ListOptionVariables(OptionVariables& variables) {
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) return EFI_NOT_FOUND;
  PoolBuffer buffer = PoolBuffer::Zeroed(FIRST_NAME_SIZE);
  if (!buffer) return EFI_OUT_OF_RESOURCES;

  EFI_GUID guid = {};
  EFI_STATUS status = EFI_SUCCESS;
  for (size_t count = 0; count < MAX_VARIABLES && ReadNextName(buffer, guid, status); ++count) {
    if (guid != EFI_GLOBAL_VARIABLE) continue;
    const std::u16string name = Ucs2FromBytes(buffer);
    AddIfMatching(*collation, name, u"Boot", variables.boot);
    AddIfMatching(*collation, name, u"Driver", variables.driver);
    AddIfMatching(*collation, name, u"Key", variables.keys);
  }
  variables.complete = status == EFI_NOT_FOUND;
  return EFI_SUCCESS;
}

OptionVariable BootOptionVariable(uint16_t number) { return {Format(u"Boot%04X", number), number}; }
OptionVariable DriverOptionVariable(uint16_t number) { return {Format(u"Driver%04X", number), number}; }
