#include "post/board_query.h"

#include "platform/firmware.h"

namespace {

constexpr uint8_t CPU_TYPE_CODE = 0x0F;
constexpr uint8_t CPU_TYPE_FLAG = 0x80;

}  // namespace

BoardQueryProtocol* LocateBoardQuery() { return LocateProtocol<BoardQueryProtocol>(); }

std::optional<uint8_t> QueryBoardByte(BoardQuery query) {
  BoardQueryProtocol* board = LocateBoardQuery();
  if (!board) return std::nullopt;
  uint8_t answer = 0;
  return IsError(board->Query(board, query, &answer)) ? 0 : answer;
}

std::optional<BoardCpuType> ReadBoardCpuTypeByte() {
  const auto type = QueryBoardByte(BOARD_QUERY_CPU_TYPE);
  if (!type) return std::nullopt;
  return BoardCpuType{static_cast<uint8_t>(*type & CPU_TYPE_CODE), (*type & CPU_TYPE_FLAG) != 0};
}
