// The setup data as the build writes it into the driver's firmware-volume file. A variable is a
// StoredVariableRecord. A table is a 32-bit count and that many 32-bit offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/setup_services.h"

// Its offsets count from the header's start.
struct StoredSetupHeader {
  uint32_t reserved1[5];
  EFI_GUID rootFormSetGuid;
  uint32_t reserved2;
  uint32_t title;
  uint32_t pageTable;  // whose offsets count from the header too; those of the other tables count from the table
  uint32_t controlArea;
  uint32_t variableTable;
  uint32_t formSetChecks;  // they reach up to the special controls
  uint32_t specialControls;
  uint32_t formSetGuids;
};
static_assert(sizeof(StoredSetupHeader) == 68 && offsetof(StoredSetupHeader, rootFormSetGuid) == 20 &&
              offsetof(StoredSetupHeader, title) == 40);

struct StoredTitle {
  uint32_t reserved[2];
  uint16_t titleId;
  uint16_t secondTitleId;
};
static_assert(sizeof(StoredTitle) == 12);

// Followed by one 32-bit offset into the control area per control.
struct StoredPage {
  uint64_t hiiHandle;
  uint16_t formSetIndex;
  uint16_t formId;
  uint16_t subtitleId;
  uint16_t titleId;
  uint16_t pageIndex;
  uint16_t parentIndex;
  uint32_t flags;
  uint32_t reserved;
  uint32_t controlCount;
};
static_assert(sizeof(StoredPage) == 32 && offsetof(StoredPage, parentIndex) == 18);

// Followed by the manufacturing default, the standard default, and `defaultCount` times a 16-bit store id and a value.
struct StoredQuestion {
  uint64_t hiiHandle;
  uint32_t variableIndex;
  uint16_t questionId;
  uint16_t devicePathId;
  uint8_t defaultCount;
  uint8_t reserved1;
  uint16_t targetQuestionId;
  uint16_t controlType;
  uint16_t pageIndex;
  uint16_t targetPageIndex;
  uint16_t reserved2;
  uint32_t flags;
  uint16_t helpId;
  uint16_t reserved3;
  uint16_t skippedOpcodes;
  uint16_t reserved4;
  uint64_t opcodeOffset;
  uint64_t conditionOffset;
  uint16_t widthCopy;
  uint16_t width;
  uint16_t promptId;
  uint16_t reserved5;
};
static_assert(sizeof(StoredQuestion) == 64 && offsetof(StoredQuestion, flags) == 28 &&
              offsetof(StoredQuestion, opcodeOffset) == 40 && offsetof(StoredQuestion, width) == 58);

// They form one array, which starts at their table's first offset.
struct StoredFormSet {
  EFI_GUID guid;
  uint16_t formSetClass;
  uint16_t subclass;
};
static_assert(sizeof(StoredFormSet) == 20);

// One per form set from the second on.
struct StoredFormSetCheck {
  uint32_t packageLength;
  uint32_t reserved;
};

struct StoredSpecialControl {
  EFI_GUID guid;
  char16_t names[40];
  uint32_t flags;
  uint32_t kind;
};
static_assert(sizeof(StoredSpecialControl) == 104);
