// The Internal Forms Representation: opcodes and packed structures, and the walker over them.
//
// IFR is written by other drivers. IsWellFormedIfr checks a run of opcodes once; after that, IfrAs may read any
// opcode's fixed fields and the walkers cannot leave the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/uefi/base.h"

enum : uint8_t {
  EFI_IFR_FORM_OP = 0x01,
  EFI_IFR_SUBTITLE_OP = 0x02,
  EFI_IFR_TEXT_OP = 0x03,
  EFI_IFR_IMAGE_OP = 0x04,
  EFI_IFR_ONE_OF_OP = 0x05,
  EFI_IFR_CHECKBOX_OP = 0x06,
  EFI_IFR_NUMERIC_OP = 0x07,
  EFI_IFR_PASSWORD_OP = 0x08,
  EFI_IFR_ONE_OF_OPTION_OP = 0x09,
  EFI_IFR_SUPPRESS_IF_OP = 0x0A,
  EFI_IFR_LOCKED_OP = 0x0B,
  EFI_IFR_ACTION_OP = 0x0C,
  EFI_IFR_RESET_BUTTON_OP = 0x0D,
  EFI_IFR_FORM_SET_OP = 0x0E,
  EFI_IFR_REF_OP = 0x0F,
  EFI_IFR_NO_SUBMIT_IF_OP = 0x10,
  EFI_IFR_INCONSISTENT_IF_OP = 0x11,
  EFI_IFR_EQ_ID_VAL_OP = 0x12,
  EFI_IFR_EQ_ID_ID_OP = 0x13,
  EFI_IFR_EQ_ID_VAL_LIST_OP = 0x14,
  EFI_IFR_AND_OP = 0x15,
  EFI_IFR_OR_OP = 0x16,
  EFI_IFR_NOT_OP = 0x17,
  EFI_IFR_RULE_OP = 0x18,
  EFI_IFR_GRAY_OUT_IF_OP = 0x19,
  EFI_IFR_DATE_OP = 0x1A,
  EFI_IFR_TIME_OP = 0x1B,
  EFI_IFR_STRING_OP = 0x1C,
  EFI_IFR_REFRESH_OP = 0x1D,
  EFI_IFR_DISABLE_IF_OP = 0x1E,
  EFI_IFR_ANIMATION_OP = 0x1F,
  EFI_IFR_TO_LOWER_OP = 0x20,
  EFI_IFR_TO_UPPER_OP = 0x21,
  EFI_IFR_MAP_OP = 0x22,
  EFI_IFR_ORDERED_LIST_OP = 0x23,
  EFI_IFR_VARSTORE_OP = 0x24,
  EFI_IFR_VARSTORE_NAME_VALUE_OP = 0x25,
  EFI_IFR_VARSTORE_EFI_OP = 0x26,
  EFI_IFR_VARSTORE_DEVICE_OP = 0x27,
  EFI_IFR_VERSION_OP = 0x28,
  EFI_IFR_END_OP = 0x29,
  EFI_IFR_MATCH_OP = 0x2A,
  EFI_IFR_GET_OP = 0x2B,
  EFI_IFR_SET_OP = 0x2C,
  EFI_IFR_READ_OP = 0x2D,
  EFI_IFR_WRITE_OP = 0x2E,
  EFI_IFR_EQUAL_OP = 0x2F,
  EFI_IFR_NOT_EQUAL_OP = 0x30,
  EFI_IFR_GREATER_THAN_OP = 0x31,
  EFI_IFR_GREATER_EQUAL_OP = 0x32,
  EFI_IFR_LESS_THAN_OP = 0x33,
  EFI_IFR_LESS_EQUAL_OP = 0x34,
  EFI_IFR_BITWISE_AND_OP = 0x35,
  EFI_IFR_BITWISE_OR_OP = 0x36,
  EFI_IFR_BITWISE_NOT_OP = 0x37,
  EFI_IFR_SHIFT_LEFT_OP = 0x38,
  EFI_IFR_SHIFT_RIGHT_OP = 0x39,
  EFI_IFR_ADD_OP = 0x3A,
  EFI_IFR_SUBTRACT_OP = 0x3B,
  EFI_IFR_MULTIPLY_OP = 0x3C,
  EFI_IFR_DIVIDE_OP = 0x3D,
  EFI_IFR_MODULO_OP = 0x3E,
  EFI_IFR_RULE_REF_OP = 0x3F,
  EFI_IFR_QUESTION_REF1_OP = 0x40,
  EFI_IFR_QUESTION_REF2_OP = 0x41,
  EFI_IFR_UINT8_OP = 0x42,
  EFI_IFR_UINT16_OP = 0x43,
  EFI_IFR_UINT32_OP = 0x44,
  EFI_IFR_UINT64_OP = 0x45,
  EFI_IFR_TRUE_OP = 0x46,
  EFI_IFR_FALSE_OP = 0x47,
  EFI_IFR_TO_UINT_OP = 0x48,
  EFI_IFR_TO_STRING_OP = 0x49,
  EFI_IFR_TO_BOOLEAN_OP = 0x4A,
  EFI_IFR_MID_OP = 0x4B,
  EFI_IFR_FIND_OP = 0x4C,
  EFI_IFR_TOKEN_OP = 0x4D,
  EFI_IFR_STRING_REF1_OP = 0x4E,
  EFI_IFR_STRING_REF2_OP = 0x4F,
  EFI_IFR_CONDITIONAL_OP = 0x50,
  EFI_IFR_QUESTION_REF3_OP = 0x51,
  EFI_IFR_ZERO_OP = 0x52,
  EFI_IFR_ONE_OP = 0x53,
  EFI_IFR_ONES_OP = 0x54,
  EFI_IFR_UNDEFINED_OP = 0x55,
  EFI_IFR_LENGTH_OP = 0x56,
  EFI_IFR_DUP_OP = 0x57,
  EFI_IFR_THIS_OP = 0x58,
  EFI_IFR_SPAN_OP = 0x59,
  EFI_IFR_VALUE_OP = 0x5A,
  EFI_IFR_DEFAULT_OP = 0x5B,
  EFI_IFR_DEFAULTSTORE_OP = 0x5C,
  EFI_IFR_FORM_MAP_OP = 0x5D,
  EFI_IFR_CATENATE_OP = 0x5E,
  EFI_IFR_GUID_OP = 0x5F,
  EFI_IFR_SECURITY_OP = 0x60,
  EFI_IFR_MODAL_TAG_OP = 0x61,
  EFI_IFR_REFRESH_ID_OP = 0x62,
  EFI_IFR_WARNING_IF_OP = 0x63,
  EFI_IFR_MATCH2_OP = 0x64,
};

enum : uint8_t {
  EFI_IFR_TYPE_NUM_SIZE_8 = 0,
  EFI_IFR_TYPE_NUM_SIZE_16 = 1,
  EFI_IFR_TYPE_NUM_SIZE_32 = 2,
  EFI_IFR_TYPE_NUM_SIZE_64 = 3,
  EFI_IFR_TYPE_BOOLEAN = 4,
  EFI_IFR_TYPE_TIME = 5,
  EFI_IFR_TYPE_DATE = 6,
  EFI_IFR_TYPE_STRING = 7,
  EFI_IFR_TYPE_OTHER = 8,
  EFI_IFR_TYPE_UNDEFINED = 9,
  EFI_IFR_TYPE_ACTION = 10,
  EFI_IFR_TYPE_BUFFER = 11,
  EFI_IFR_TYPE_REF = 12,
};

// EFI_IFR_QUESTION_HEADER::Flags
constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;

// EFI_IFR_NUMERIC::Flags and EFI_IFR_ONE_OF::Flags
constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;
constexpr uint8_t EFI_IFR_DISPLAY = 0x30;
constexpr uint8_t EFI_IFR_DISPLAY_INT_DEC = 0x00;
constexpr uint8_t EFI_IFR_DISPLAY_UINT_DEC = 0x10;
constexpr uint8_t EFI_IFR_DISPLAY_UINT_HEX = 0x20;

constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;
constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;

// EFI_IFR_DATE::Flags and EFI_IFR_TIME::Flags: where the value lives.
constexpr uint8_t EFI_IFR_STORAGE = 0x30;
constexpr uint8_t EFI_IFR_STORAGE_NORMAL = 0x00;
constexpr uint8_t EFI_IFR_STORAGE_TIME = 0x10;
constexpr uint8_t EFI_IFR_STORAGE_WAKEUP = 0x20;

constexpr uint16_t EFI_HII_DEFAULT_CLASS_STANDARD = 0;
constexpr uint16_t EFI_HII_DEFAULT_CLASS_MANUFACTURING = 1;

// EFI_IFR_GUID_CLASS::ExtendOpCode
constexpr uint8_t EFI_IFR_EXTEND_OP_CLASS = 3;
constexpr uint8_t EFI_IFR_EXTEND_OP_SUBCLASS = 4;

inline constexpr EFI_GUID EFI_HII_PLATFORM_SETUP_FORMSET_GUID = {
    0x93039971, 0x8545, 0x4B04, {0xB4, 0x5E, 0x32, 0xEB, 0x83, 0x26, 0x04, 0x0E}};
inline constexpr EFI_GUID EFI_HII_DRIVER_HEALTH_FORMSET_GUID = {
    0xF22FC20C, 0x8CF4, 0x45EB, {0x8E, 0x06, 0xAD, 0x4E, 0x50, 0xB9, 0x5D, 0xD3}};
inline constexpr EFI_GUID EFI_HII_USER_CREDENTIAL_FORMSET_GUID = {
    0x337F4407, 0x5AEE, 0x4B83, {0xB2, 0xA7, 0x4E, 0xAD, 0xCA, 0x30, 0x88, 0xCD}};
inline constexpr EFI_GUID EFI_HII_STANDARD_FORM_GUID = {
    0x3BD2F4EC, 0xE524, 0x46E4, {0xA9, 0xD8, 0x51, 0x01, 0x17, 0x42, 0x55, 0x62}};

#pragma pack(push, 1)

// A GUID inside IFR, where nothing is aligned. Converts to and from EFI_GUID by value.
struct PackedGuid {
  uint8_t bytes[16];

  operator EFI_GUID() const { return __builtin_bit_cast(EFI_GUID, *this); }
  static PackedGuid From(const EFI_GUID& guid) { return __builtin_bit_cast(PackedGuid, guid); }
};

struct EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};

struct EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};

struct EFI_HII_REF {
  uint16_t QuestionId;
  uint16_t FormId;
  PackedGuid FormSetGuid;
  uint16_t DevicePath;
};

union EFI_IFR_TYPE_VALUE {
  uint8_t bytes[22];  // First, so that {} zeroes all of it.
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  uint8_t b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  uint16_t string;
  EFI_HII_REF ref;
};

struct EFI_HII_VALUE {
  uint8_t Type;
  EFI_IFR_TYPE_VALUE Value;
};

struct EFI_IFR_OP_HEADER {
  uint8_t OpCode;
  uint8_t Length : 7;
  uint8_t Scope : 1;
};

// The start of SUBTITLE, TEXT, RESET_BUTTON and every question.
struct EFI_IFR_STATEMENT {
  EFI_IFR_OP_HEADER Header;
  uint16_t Prompt;
  uint16_t Help;
};

// The start of every question; see IsIfrQuestion.
struct EFI_IFR_QUESTION : EFI_IFR_STATEMENT {
  uint16_t QuestionId;
  uint16_t VarStoreId;
  uint16_t VarStoreInfo;  // A byte offset, or the string id of a name/value pair's name.
  uint8_t QuestionFlags;
};

struct EFI_IFR_SUBTITLE : EFI_IFR_STATEMENT {
  uint8_t Flags;
};
struct EFI_IFR_TEXT : EFI_IFR_STATEMENT {
  uint16_t TextTwo;
};
struct EFI_IFR_RESET_BUTTON : EFI_IFR_STATEMENT {
  uint16_t DefaultId;
};
struct EFI_IFR_CHECKBOX : EFI_IFR_QUESTION {
  uint8_t Flags;
};
// Followed by minimum, maximum and step, each as wide as Flags says.
struct EFI_IFR_NUMERIC : EFI_IFR_QUESTION {
  uint8_t Flags;
};
using EFI_IFR_ONE_OF = EFI_IFR_NUMERIC;
struct EFI_IFR_PASSWORD : EFI_IFR_QUESTION {
  uint16_t MinSize;
  uint16_t MaxSize;
};
struct EFI_IFR_STRING : EFI_IFR_QUESTION {
  uint8_t MinSize;
  uint8_t MaxSize;
  uint8_t Flags;
};
struct EFI_IFR_ORDERED_LIST : EFI_IFR_QUESTION {
  uint8_t MaxContainers;
  uint8_t Flags;
};
struct EFI_IFR_DATE : EFI_IFR_QUESTION {
  uint8_t Flags;
};
using EFI_IFR_TIME = EFI_IFR_DATE;
// The long form; the short one is a bare EFI_IFR_QUESTION.
struct EFI_IFR_ACTION : EFI_IFR_QUESTION {
  uint16_t QuestionConfig;
};

// REF comes in five lengths. The shortest, a bare EFI_IFR_QUESTION, takes its target from the question's value.
struct EFI_IFR_REF : EFI_IFR_QUESTION {
  uint16_t FormId;
};
struct EFI_IFR_REF2 : EFI_IFR_REF {
  uint16_t TargetQuestionId;
};
struct EFI_IFR_REF3 : EFI_IFR_REF2 {
  PackedGuid FormSetId;
};
struct EFI_IFR_REF4 : EFI_IFR_REF3 {
  uint16_t DevicePath;
};

// Followed by the value, as wide as Type says.
struct EFI_IFR_ONE_OF_OPTION {
  EFI_IFR_OP_HEADER Header;
  uint16_t Option;
  uint8_t Flags;
  uint8_t Type;
};
// Followed by the value, unless a VALUE expression in its scope gives it.
struct EFI_IFR_DEFAULT {
  EFI_IFR_OP_HEADER Header;
  uint16_t DefaultId;
  uint8_t Type;
};
struct EFI_IFR_DEFAULTSTORE {
  EFI_IFR_OP_HEADER Header;
  uint16_t DefaultName;
  uint16_t DefaultId;
};

// Followed by up to three class GUIDs.
struct EFI_IFR_FORM_SET {
  EFI_IFR_OP_HEADER Header;
  PackedGuid Guid;
  uint16_t FormSetTitle;
  uint16_t Help;
  uint8_t Flags;
};
struct EFI_IFR_FORM {
  EFI_IFR_OP_HEADER Header;
  uint16_t FormId;
  uint16_t FormTitle;
};
// Followed by its methods.
struct EFI_IFR_FORM_MAP {
  EFI_IFR_OP_HEADER Header;
  uint16_t FormId;
};
struct EFI_IFR_FORM_MAP_METHOD {
  uint16_t MethodTitle;
  PackedGuid MethodIdentifier;
};

// Followed by the 8-bit name.
struct EFI_IFR_VARSTORE {
  EFI_IFR_OP_HEADER Header;
  PackedGuid Guid;
  uint16_t VarStoreId;
  uint16_t Size;
};
struct EFI_IFR_VARSTORE_NAME_VALUE {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  PackedGuid Guid;
};
// Followed by the 8-bit name. Before UEFI 2.3.1 the opcode ended after Attributes.
struct EFI_IFR_VARSTORE_EFI : EFI_IFR_VARSTORE_NAME_VALUE {
  uint32_t Attributes;
  uint16_t Size;
};
struct EFI_IFR_VARSTORE_DEVICE {
  EFI_IFR_OP_HEADER Header;
  uint16_t DevicePath;
};

struct EFI_IFR_INCONSISTENT_IF {
  EFI_IFR_OP_HEADER Header;
  uint16_t Error;
};
using EFI_IFR_NO_SUBMIT_IF = EFI_IFR_INCONSISTENT_IF;
struct EFI_IFR_RULE {
  EFI_IFR_OP_HEADER Header;
  uint8_t RuleId;
};
using EFI_IFR_RULE_REF = EFI_IFR_RULE;
struct EFI_IFR_REFRESH {
  EFI_IFR_OP_HEADER Header;
  uint8_t RefreshInterval;
};
struct EFI_IFR_REFRESH_ID {
  EFI_IFR_OP_HEADER Header;
  PackedGuid RefreshEventGroupId;
};
struct EFI_IFR_GUID {
  EFI_IFR_OP_HEADER Header;
  PackedGuid Guid;
};
// Carries a form set's class or subclass.
struct EFI_IFR_GUID_CLASS : EFI_IFR_GUID {
  uint8_t ExtendOpCode;
  uint16_t Class;
};

struct EFI_IFR_QUESTION_REF1 {
  EFI_IFR_OP_HEADER Header;
  uint16_t QuestionId;
};
struct EFI_IFR_EQ_ID_VAL : EFI_IFR_QUESTION_REF1 {
  uint16_t Value;
};
struct EFI_IFR_EQ_ID_ID : EFI_IFR_QUESTION_REF1 {
  uint16_t QuestionId2;
};
// Followed by ListLength 16-bit values.
struct EFI_IFR_EQ_ID_VAL_LIST : EFI_IFR_QUESTION_REF1 {
  uint16_t ListLength;
};
struct EFI_IFR_QUESTION_REF3_2 {
  EFI_IFR_OP_HEADER Header;
  uint16_t DevicePath;
};
struct EFI_IFR_QUESTION_REF3_3 : EFI_IFR_QUESTION_REF3_2 {
  PackedGuid Guid;
};
struct EFI_IFR_STRING_REF1 {
  EFI_IFR_OP_HEADER Header;
  uint16_t StringId;
};
struct EFI_IFR_GET {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  uint16_t VarStoreInfo;
  uint8_t VarStoreType;
};
using EFI_IFR_SET = EFI_IFR_GET;
// TO_STRING and FIND; SPAN keeps its flags in the same place.
struct EFI_IFR_TO_STRING {
  EFI_IFR_OP_HEADER Header;
  uint8_t Format;
};

#pragma pack(pop)

static_assert(sizeof(EFI_IFR_OP_HEADER) == 2 && sizeof(EFI_IFR_TYPE_VALUE) == 22 && sizeof(EFI_HII_VALUE) == 23);
static_assert(sizeof(EFI_IFR_QUESTION) == 13 && sizeof(EFI_IFR_NUMERIC) == 14 && sizeof(EFI_IFR_PASSWORD) == 17);
static_assert(sizeof(EFI_IFR_STRING) == 16 && sizeof(EFI_IFR_ORDERED_LIST) == 15 && sizeof(EFI_IFR_TEXT) == 8);
static_assert(sizeof(EFI_IFR_REF) == 15 && sizeof(EFI_IFR_REF2) == 17 && sizeof(EFI_IFR_REF3) == 33);
static_assert(sizeof(EFI_IFR_REF4) == 35 && sizeof(EFI_IFR_FORM_SET) == 23 && sizeof(EFI_IFR_FORM_MAP_METHOD) == 18);
static_assert(sizeof(EFI_IFR_VARSTORE) == 22 && sizeof(EFI_IFR_VARSTORE_EFI) == 26 && sizeof(EFI_IFR_GET) == 7);
static_assert(sizeof(EFI_IFR_ONE_OF_OPTION) == 6 && sizeof(EFI_IFR_DEFAULT) == 5 && sizeof(EFI_IFR_GUID_CLASS) == 21);

using IfrOp = EFI_IFR_OP_HEADER;

// Whoever copies IFR leaves this many zero bytes behind the copy. Every walker stops at them.
constexpr size_t IFR_TERMINATOR_SIZE = sizeof(IfrOp);

// True when `bytes` is a whole number of opcodes, each long enough for its fixed fields, with every scope closed.
bool IsWellFormedIfr(std::span<const uint8_t> bytes);

// The opcodes that start with an EFI_IFR_QUESTION. RESET_BUTTON is only a statement.
bool IsIfrQuestion(uint8_t opCode);

// SUPPRESS_IF, GRAY_OUT_IF, DISABLE_IF, INCONSISTENT_IF and NO_SUBMIT_IF.
bool IsIfrCondition(uint8_t opCode);

inline const uint8_t* IfrBytes(const IfrOp* op) { return reinterpret_cast<const uint8_t*>(op); }

// The opcode as a T, or null when it is missing or too short to be one. The caller checks OpCode.
template <typename T>
const T* IfrAs(const IfrOp* op) {
  return op && op->Length >= sizeof(T) ? reinterpret_cast<const T*>(op) : nullptr;
}

// The opcode's bytes that follow its fixed part T.
template <typename T>
std::span<const uint8_t> IfrTail(const IfrOp* op) {
  if (!IfrAs<T>(op)) return {};
  return {IfrBytes(op) + sizeof(T), op->Length - sizeof(T)};
}

// The little-endian number of `width` bytes (at most 8) at `offset` of `bytes`. Missing bytes read as zero.
uint64_t IfrNumber(std::span<const uint8_t> bytes, size_t offset, size_t width);

// The opcode that follows, inside or outside a scope; null at the terminator.
inline const IfrOp* IfrNext(const IfrOp* op) {
  const auto* next = reinterpret_cast<const IfrOp*>(IfrBytes(op) + op->Length);
  return next->Length >= sizeof(IfrOp) ? next : nullptr;
}

// The END that closes the opcode's scope; the opcode itself when it opens none; null when the IFR ends first.
const IfrOp* IfrScopeEnd(const IfrOp* op);

// The opcode that follows `op` and all of its scope; null at the terminator.
const IfrOp* IfrSkip(const IfrOp* op);

// Every opcode inside a scope, at any depth and with the inner ENDs: for (const IfrOp* op : IfrScope(question)).
// Empty for a null opcode and for one that opens no scope.
class IfrScope {
 public:
  class Iterator {
   public:
    explicit Iterator(const IfrOp* op) : op_(op) {}
    const IfrOp* operator*() const { return op_; }
    bool operator==(const Iterator& other) const { return op_ == other.op_; }
    Iterator& operator++() {
      depth_ += op_->Scope;
      op_ = IfrNext(op_);
      if (op_ && op_->OpCode == EFI_IFR_END_OP && --depth_ == 0) op_ = nullptr;
      return *this;
    }

   private:
    const IfrOp* op_;
    size_t depth_ = 0;
  };

  explicit IfrScope(const IfrOp* op) : op_(op) {}
  Iterator begin() const { return op_ && op_->Scope ? ++Iterator(op_) : end(); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  const IfrOp* op_;
};

// The first opcode with this code at any depth of the scope, or null.
const IfrOp* FindInIfrScope(const IfrOp* scope, uint8_t opCode);
