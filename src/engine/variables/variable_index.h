// The positions in the variable table that every board must keep.
#pragma once

#include <cstdint>
#include <span>

constexpr uint32_t VARIABLE_SETUP = 0;
constexpr uint32_t VARIABLE_LANGUAGE = 1;
constexpr uint32_t VARIABLE_TIMEOUT = 2;
constexpr uint32_t VARIABLE_USER_DEFAULTS = 3;
constexpr uint32_t VARIABLE_FORM_LIST = 4;
constexpr uint32_t VARIABLE_PASSWORDS = 5;
constexpr uint32_t VARIABLE_SECOND_PASSWORDS = 6;
constexpr uint32_t VARIABLE_BOOT_ORDER = 7;
constexpr uint32_t VARIABLE_LEGACY_DEV_ORDER = 8;
constexpr uint32_t VARIABLE_DELETE_BOOT_OPTION = 9;
constexpr uint32_t VARIABLE_ADD_BOOT_OPTION = 10;
constexpr uint32_t VARIABLE_BOOT_OPTION_COUNT = 11;
constexpr uint32_t VARIABLE_BOOT_DEVICE_COUNT = 12;
constexpr uint32_t VARIABLE_LEGACY_GROUP_COUNT = 13;
constexpr uint32_t VARIABLE_BOOT_OVERRIDE = 15;
constexpr uint32_t VARIABLE_DYNAMIC_PAGE_COUNT = 18;
constexpr uint32_t VARIABLE_DRIVER_OPTION_COUNT = 22;
constexpr uint32_t VARIABLE_DRIVER_ORDER = 23;
constexpr uint32_t VARIABLE_ADD_DRIVER_OPTION = 24;
constexpr uint32_t VARIABLE_DELETE_DRIVER_OPTION = 25;

// The boot manager rearranges these as lists, and their cached form holds disabled markers that must never be stored.
constexpr bool IsOrderVariable(uint32_t index) {
  return index == VARIABLE_BOOT_ORDER || index == VARIABLE_LEGACY_DEV_ORDER || index == VARIABLE_DRIVER_ORDER;
}

struct IndexRange {
  uint32_t first;
  uint32_t last;
};

constexpr bool IsInRanges(uint32_t index, std::span<const IndexRange> ranges) {
  for (const IndexRange& range : ranges) {
    if (index >= range.first && index <= range.last) return true;
  }
  return false;
}
