// The engine's description of setup: pages, the questions on them and the variables behind the questions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pool.h"
#include "platform/ref.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/ifr.h"

enum ControlType : uint16_t {
  CONTROL_TYPE_NONE = 0,  // a MODAL_TAG or LOCKED opcode
  CONTROL_TYPE_SUBMENU = 1,
  CONTROL_TYPE_PROMPT = 2,  // a prompt-only line; only the build-time data has them
  CONTROL_TYPE_TEXT = 3,
  CONTROL_TYPE_DATE = 4,
  CONTROL_TYPE_TIME = 5,
  CONTROL_TYPE_POPUP = 6,
  CONTROL_TYPE_SUBTITLE = 8,
  CONTROL_TYPE_INCONSISTENT = 9,
  CONTROL_TYPE_CHECKBOX = 10,
  CONTROL_TYPE_NUMERIC = 11,
  CONTROL_TYPE_PASSWORD = 13,
  CONTROL_TYPE_MENU_BAR = 14,  // the text view's row of top-level pages; no form has one
  CONTROL_TYPE_ORDERED_LIST = 15,
  CONTROL_TYPE_STRING = 19,
  CONTROL_TYPE_NO_SUBMIT = 22,
  CONTROL_TYPE_ACTION = 27,
  CONTROL_TYPE_RESET_BUTTON = 28,
  CONTROL_TYPE_RULE = 29,
  CONTROL_TYPE_PAGE_LINK = 30,
  CONTROL_TYPE_SWITCH = 31,
};

// QuestionRecord::flags
constexpr uint32_t QUESTION_FLAG_VISIBLE = 0x01;
constexpr uint32_t QUESTION_ACCESS_SHIFT = 1;
constexpr uint32_t QUESTION_ACCESS_MASK = 0x06;
constexpr uint32_t QUESTION_FLAG_RESET_REQUIRED = 0x08;
constexpr uint32_t QUESTION_FLAG_READ_ONLY = 0x10;
constexpr uint32_t QUESTION_FLAG_CALLBACK = 0x20;
constexpr uint32_t QUESTION_FLAG_DEFAULT_EXPRESSION = 0x40;
constexpr uint32_t QUESTION_REFRESH_SHIFT = 8;
constexpr uint32_t QUESTION_REFRESH_MASK = 0xFF00;
constexpr uint32_t QUESTION_FLAG_REFRESH_ID = 0x10000;
constexpr uint32_t QUESTION_FLAG_MAP_EXPRESSIONS = 0x20000;

// PageRecord::flags
constexpr uint32_t PAGE_FLAG_HIDDEN = 0x01;  // no entry on the tab bar
constexpr uint32_t PAGE_FLAG_MODAL = 0x10;
constexpr uint32_t PAGE_FLAG_DYNAMIC = 0x20;  // placed under the dynamic page parent
constexpr uint32_t PAGE_FLAG_STANDARD_MAP = 0x40;

// VariableRecord::flags
constexpr uint32_t VARIABLE_FLAG_NEVER_WRITTEN = 0x02;
constexpr uint32_t VARIABLE_FLAG_CACHE_ONLY = 0x04;
constexpr uint32_t VARIABLE_FLAG_NVRAM = 0x1000;
constexpr uint32_t VARIABLE_FLAG_NAME_VALUE = 0x2000;

// SpecialControl::flags
constexpr uint32_t SPECIAL_FLAG_BY_KIND = 0x01;
constexpr uint32_t SPECIAL_FLAG_BOOT_VOLUME_FILE = 0x02;
constexpr uint32_t SPECIAL_FLAG_BOOT_FILE_PATH = 0x04;
constexpr uint32_t SPECIAL_FLAG_CALL_BEFORE_LISTING = 0x08;

constexpr uint16_t NO_TARGET_PAGE = 0xFFFF;
// The variable offset of a question that has no storage.
constexpr uint16_t NO_STORAGE_OFFSET = 0xFFFF;
// What a name field of the stored formats holds, without its terminator.
constexpr size_t MAX_VARIABLE_NAME_LENGTH = 39;

// Terminated IFR that stays alive as long as a record points into them.
struct IfrBuffer : RefCounted {
  PoolBuffer bytes;
};

struct QuestionDefault {
  uint16_t storeId = 0;
  std::vector<uint8_t> value;
};

// One question or statement. Copies are cheap and share the IFR until CloneControlIfr gives them their own.
struct QuestionRecord {
  EFI_HII_HANDLE hiiHandle = nullptr;
  uint32_t variableIndex = 0;
  uint16_t questionId = 0;  // a RULE's rule id
  uint16_t devicePathId = 0;
  ControlType controlType = CONTROL_TYPE_NONE;
  uint16_t pageIndex = 0;
  uint16_t targetPageIndex = NO_TARGET_PAGE;
  uint16_t targetQuestionId = 0;
  uint32_t flags = 0;
  uint16_t promptId = 0;
  uint16_t helpId = 0;
  uint16_t skippedOpcodes = 0;

  const IfrOp* opcode = nullptr;     // none for INCONSISTENT_IF and NO_SUBMIT_IF records
  const IfrOp* condition = nullptr;  // the outermost enclosing condition, or the check itself
  Ref<IfrBuffer> ifr;                // owns what the two above point into
  // A build-time record has no IFR yet, only where the two lie in its forms package (0: none).
  uint32_t opcodeOffset = 0;
  uint32_t conditionOffset = 0;

  uint16_t width = 0;
  std::vector<uint8_t> manufacturingDefault;  // `width` bytes each
  std::vector<uint8_t> standardDefault;
  std::vector<QuestionDefault> defaults;

  bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
  uint8_t AccessBits() const { return (flags & QUESTION_ACCESS_MASK) >> QUESTION_ACCESS_SHIFT; }
  uint8_t RefreshInterval() const { return (flags & QUESTION_REFRESH_MASK) >> QUESTION_REFRESH_SHIFT; }
};

// One form.
struct PageRecord {
  EFI_HII_HANDLE hiiHandle = nullptr;
  uint16_t formSetIndex = 0;
  uint16_t formId = 0;
  uint16_t subtitleId = 0;
  uint16_t titleId = 0;
  uint16_t pageIndex = 0;
  uint16_t parentIndex = 0;  // 0 for a top-level page
  uint32_t flags = 0;
  std::vector<QuestionRecord*> questions;  // owned by SetupTables::controls

  bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
  // Whether the form's package is in the HII database. Page walks skip the other pages.
  bool IsLive() const { return hiiHandle != nullptr; }
};

struct VariableRecord {
  EFI_GUID guid = {};
  std::u16string name;
  uint32_t attributes = 0;
  uint32_t varStoreId = 0;
  uint32_t flags = 0;
  uint16_t storageInfo = 0;            // the VarStoreInfo of the last question parsed
  EFI_HII_HANDLE hiiHandle = nullptr;  // the package list that declares the varstore
  uint16_t size = 0;

  bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
};

struct FormSetGuidRecord {
  EFI_GUID guid = {};
  uint16_t formSetClass = 0;
  uint16_t subclass = 0;
  // The length of the forms package when the setup data was built; 0 for record 0 and for those added at run time.
  uint32_t packageLength = 0;
};

enum class SpecialKind : uint32_t {
  BootOption = 1,
  ExitAction = 2,
  DriverCallback = 3,
  Language = 5,
  LegacyGroup = 7,
  PasswordWriteBack = 8,
  DynamicPages = 14,
  DriverHealth = 16,
  ControllerHealth = 17,
  DriverOption = 20,
};

// Marks the questions whose condition tests a variable of this GUID.
struct SpecialControl {
  EFI_GUID guid = {};
  std::u16string names;  // separated by '|'
  uint32_t flags = 0;
  SpecialKind kind = {};
};
