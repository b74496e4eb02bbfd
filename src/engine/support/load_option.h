// The formats of the Boot####, Driver#### and Key#### variables. The operating system can write them, so none of
// their lengths is trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/runtime_services.h"

struct LoadOptionView {
  uint32_t attributes;
  std::u16string description;
  std::span<const uint8_t> filePaths;  // the first is well formed
  std::span<const uint8_t> optionalData;
};
std::optional<LoadOptionView> ParseLoadOption(std::span<const uint8_t> bytes);

struct BootHotKey {
  uint16_t scanCode = 0;
  char16_t character = 0;
  uint32_t shiftState = 0;
  uint16_t optionNumber = 0;
  uint32_t optionCrc = 0;
};
std::optional<BootHotKey> ParseKeyOption(std::span<const uint8_t> bytes);

// The numbers of an order variable, each once.
std::vector<uint16_t> ParseOptionOrder(std::span<const uint8_t> bytes);
