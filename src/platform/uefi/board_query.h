// The board's answers to numbered questions about its processor and its features.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

enum BoardQuery : uint32_t {
  BOARD_QUERY_LOGO_OVERLAYS_OFF = 0x1278,
  BOARD_QUERY_CPU_TEMPERATURE_OFFSET = 0x8290,
  BOARD_QUERY_BASE_DIVISOR = 0x8328,
  BOARD_QUERY_BASE_MULTIPLIER = 0x8330,
  BOARD_QUERY_CPU_TYPE = 0x83B0,
};

// The reserved members are the platform's own, and are never called from here.
struct BoardQueryProtocol {
  static constexpr EFI_GUID GUID = Guid("9851740C-22E0-440D-9090-EF2D71C251C9");

  void* reservedBeforeQuery;
  EFI_STATUS(EFIAPI* Query)(BoardQueryProtocol* self, uint32_t query, uint8_t* answer);
  void* reservedAfterQuery[2];
  // Fails while the board cannot answer questions about its fans.
  EFI_STATUS(EFIAPI* Probe)(BoardQueryProtocol* self, uint64_t* result);
};
static_assert(offsetof(BoardQueryProtocol, Probe) == 4 * sizeof(void*));
