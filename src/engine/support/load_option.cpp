#include "engine/support/load_option.h"

#include <algorithm>

#include "engine/support/device_paths.h"
#include "platform/byte_reader.h"
#include "platform/uefi/simple_text_input.h"

namespace {

constexpr unsigned KEY_COUNT_SHIFT = 30;

// A key option names a modifier; a key state names its side.
struct Modifier {
  uint32_t keyDataBit;
  uint32_t shiftState;
};
constexpr Modifier MODIFIERS[] = {
    {1 << 8, EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED},
    {1 << 9, EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED},
    {1 << 10, EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED},
    {1 << 11, EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED},
    {1 << 12, EFI_MENU_KEY_PRESSED},
    {1 << 13, EFI_SYS_REQ_PRESSED},
};

}  // namespace

std::optional<LoadOptionView> ParseLoadOption(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto attributes = reader.Read<uint32_t>();
  const auto pathSize = reader.Read<uint16_t>();
  auto description = reader.ReadUcs2String();
  const auto paths = reader.ReadBytes(pathSize);
  if (reader.Failed() || !IsWellFormedDevicePath(paths)) return std::nullopt;
  return LoadOptionView{attributes, std::move(description), paths, reader.Rest()};
}

std::optional<BootHotKey> ParseKeyOption(ByteSpan bytes) {
  ByteReader reader(bytes);
  const auto keyData = reader.Read<uint32_t>();
  BootHotKey hotKey{.shiftState = EFI_SHIFT_STATE_VALID};
  hotKey.optionCrc = reader.Read<uint32_t>();
  hotKey.optionNumber = reader.Read<uint16_t>();
  for (uint32_t count = keyData >> KEY_COUNT_SHIFT; count > 0; --count) {
    const auto key = reader.Read<EFI_INPUT_KEY>();
    hotKey.scanCode |= key.ScanCode;
    hotKey.character |= key.UnicodeChar;
  }
  if (reader.Failed()) return std::nullopt;
  for (const Modifier& modifier : MODIFIERS) {
    if (keyData & modifier.keyDataBit) hotKey.shiftState |= modifier.shiftState;
  }
  return hotKey;
}

std::vector<uint16_t> ParseOptionOrder(ByteSpan bytes) {
  std::vector<uint16_t> order;
  for (ByteReader reader(bytes); reader.Remaining() >= sizeof(uint16_t);) {
    const auto number = reader.Read<uint16_t>();
    if (std::ranges::find(order, number) == order.end()) order.push_back(number);
  }
  return order;
}
