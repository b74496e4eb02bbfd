// Asks the board's query protocol.
#pragma once

#include <optional>

#include "platform/uefi/board_query.h"

// Null when the board has none.
BoardQueryProtocol* LocateBoardQuery();

// Nothing without the protocol; 0 for a query that the board does not answer.
std::optional<uint8_t> QueryBoardByte(BoardQuery query);

struct BoardCpuType {
  uint8_t code;  // The processor generation.
  bool flag;
};
std::optional<BoardCpuType> ReadBoardCpuTypeByte();
