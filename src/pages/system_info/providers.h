// This board's entries of BoardInfoProviders. Pages call them through that table.
#pragma once

#include "pages/system_info/board_info.h"
#include "platform/uefi/base.h"

constexpr std::u16string_view NOT_AVAILABLE = u"N/A";

// "Name: value", each in its colour.
std::u16string LabeledText(std::u16string_view name, std::u16string_view value);

// Nothing when the board does not tell.
std::optional<int32_t> ReadBoardValue(BoardValue value);
std::optional<int32_t> ReadRailVoltage(const EFI_GUID& rail);

int32_t QueryBoardInfo(BoardValue value);
std::u16string GetDimmText(size_t slot);
std::optional<SummaryText> BuildSystemSummaryText(SummaryItem item);

void BuildStorageTexts();
std::u16string GetStorageText(size_t port);

std::optional<DramInfoKind> IsDramInfoItem(uint16_t promptId);
std::u16string FormatDramTimingValue(uint16_t promptId, DramInfoKind kind);
