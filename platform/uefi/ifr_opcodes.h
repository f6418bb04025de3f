// The IFR opcode set and the fixed parts of the opcodes that the forms engine
// reads. Every opcode starts with a two-byte header: the opcode, then a byte
// whose low seven bits are the opcode's length and whose top bit says that a
// scope opens behind it (closed by END). The structs give the layouts only;
// bytes of a forms package are read through ByteReader (platform/bytes.h) or
// the checked accessors of engine/ifr_access.h, never by casting a pointer.
#pragma once

#include <cstddef>

#include "platform/uefi/hii.h"

enum class IfrOpcode : UINT8 {
  Form = 0x01,
  Subtitle = 0x02,
  Text = 0x03,
  Image = 0x04,
  OneOf = 0x05,
  CheckBox = 0x06,
  Numeric = 0x07,
  Password = 0x08,
  OneOfOption = 0x09,
  SuppressIf = 0x0A,
  Locked = 0x0B,
  Action = 0x0C,
  ResetButton = 0x0D,
  FormSet = 0x0E,
  Ref = 0x0F,
  NoSubmitIf = 0x10,
  InconsistentIf = 0x11,
  EqIdVal = 0x12,
  EqIdId = 0x13,
  EqIdValList = 0x14,
  And = 0x15,
  Or = 0x16,
  Not = 0x17,
  Rule = 0x18,
  GrayOutIf = 0x19,
  Date = 0x1A,
  Time = 0x1B,
  String = 0x1C,
  Refresh = 0x1D,
  DisableIf = 0x1E,
  Animation = 0x1F,
  ToLower = 0x20,
  ToUpper = 0x21,
  Map = 0x22,
  OrderedList = 0x23,
  VarStore = 0x24,
  VarStoreNameValue = 0x25,
  VarStoreEfi = 0x26,
  VarStoreDevice = 0x27,
  Version = 0x28,
  End = 0x29,
  Match = 0x2A,
  Get = 0x2B,
  Set = 0x2C,
  Read = 0x2D,
  Write = 0x2E,
  Equal = 0x2F,
  NotEqual = 0x30,
  GreaterThan = 0x31,
  GreaterEqual = 0x32,
  LessThan = 0x33,
  LessEqual = 0x34,
  BitwiseAnd = 0x35,
  BitwiseOr = 0x36,
  BitwiseNot = 0x37,
  ShiftLeft = 0x38,
  ShiftRight = 0x39,
  Add = 0x3A,
  Subtract = 0x3B,
  Multiply = 0x3C,
  Divide = 0x3D,
  Modulo = 0x3E,
  RuleRef = 0x3F,
  QuestionRef1 = 0x40,
  QuestionRef2 = 0x41,
  Uint8 = 0x42,
  Uint16 = 0x43,
  Uint32 = 0x44,
  Uint64 = 0x45,
  True = 0x46,
  False = 0x47,
  ToUint = 0x48,
  ToString = 0x49,
  ToBoolean = 0x4A,
  Mid = 0x4B,
  Find = 0x4C,
  Token = 0x4D,
  StringRef1 = 0x4E,
  StringRef2 = 0x4F,
  Conditional = 0x50,
  QuestionRef3 = 0x51,
  Zero = 0x52,
  One = 0x53,
  Ones = 0x54,
  Undefined = 0x55,
  Length = 0x56,
  Dup = 0x57,
  This = 0x58,
  Span = 0x59,
  Value = 0x5A,
  Default = 0x5B,
  DefaultStore = 0x5C,
  FormMap = 0x5D,
  Catenate = 0x5E,
  Guid = 0x5F,
  Security = 0x60,
  ModalTag = 0x61,
  RefreshId = 0x62,
  WarningIf = 0x63,
  Match2 = 0x64,
};

inline constexpr UINT8 kIfrScopeBit = 0x80;
inline constexpr UINT8 kIfrLengthMask = 0x7F;

struct IfrOpHeader {
  UINT8 OpCode;
  UINT8 LengthAndScope;
};
static_assert(sizeof(IfrOpHeader) == 2);

constexpr UINT8 IfrLength(IfrOpHeader h) { return h.LengthAndScope & kIfrLengthMask; }
constexpr bool IfrHasScope(IfrOpHeader h) { return (h.LengthAndScope & kIfrScopeBit) != 0; }
constexpr IfrOpcode IfrKind(IfrOpHeader h) { return static_cast<IfrOpcode>(h.OpCode); }

#pragma pack(push, 1)

struct IfrStatementHeader {
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};

struct IfrQuestionHeader {
  IfrStatementHeader Statement;
  EFI_QUESTION_ID QuestionId;
  EFI_VARSTORE_ID VarStoreId;
  UINT16 VarStoreInfo;  // offset in a buffer store, or the name's string id
  UINT8 Flags;
};
static_assert(sizeof(IfrQuestionHeader) == 11);

// Question flags.
inline constexpr UINT8 kQuestionReadOnly = 0x01;
inline constexpr UINT8 kQuestionCallback = 0x04;
inline constexpr UINT8 kQuestionResetRequired = 0x10;

// Offsets inside any question opcode, header included.
inline constexpr UINTN kIfrPromptOffset = 2;
inline constexpr UINTN kIfrHelpOffset = 4;
inline constexpr UINTN kIfrQuestionIdOffset = 6;
inline constexpr UINTN kIfrVarStoreIdOffset = 8;
inline constexpr UINTN kIfrVarStoreInfoOffset = 10;
inline constexpr UINTN kIfrQuestionFlagsOffset = 12;
inline constexpr UINTN kIfrQuestionEnd = 13;

struct IfrFormSet {
  IfrOpHeader Header;
  EFI_GUID Guid;
  EFI_STRING_ID FormSetTitle;
  EFI_STRING_ID Help;
  UINT8 Flags;  // low two bits: number of class GUIDs that follow
};
static_assert(sizeof(IfrFormSet) == 23 && offsetof(IfrFormSet, FormSetTitle) == 18);

struct IfrForm {
  IfrOpHeader Header;
  EFI_FORM_ID FormId;
  EFI_STRING_ID FormTitle;
};
static_assert(sizeof(IfrForm) == 6);

struct IfrFormMapMethod {
  EFI_STRING_ID MethodTitle;
  EFI_GUID MethodIdentifier;
};
static_assert(sizeof(IfrFormMapMethod) == 18);

struct IfrFormMap {
  IfrOpHeader Header;
  EFI_FORM_ID FormId;  // methods follow
};
static_assert(sizeof(IfrFormMap) == 4);

struct IfrSubtitle {
  IfrOpHeader Header;
  IfrStatementHeader Statement;
  UINT8 Flags;
};
static_assert(sizeof(IfrSubtitle) == 7);

struct IfrText {
  IfrOpHeader Header;
  IfrStatementHeader Statement;
  EFI_STRING_ID TextTwo;
};
static_assert(sizeof(IfrText) == 8);

struct IfrImage {
  IfrOpHeader Header;
  EFI_IMAGE_ID Id;
};
static_assert(sizeof(IfrImage) == 4);

// REF comes in five lengths; each longer form adds one field.
struct IfrRef {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  EFI_FORM_ID FormId;
};
static_assert(sizeof(IfrRef) == 15 && offsetof(IfrRef, FormId) == 13);

struct IfrRef2 {
  IfrRef Base;
  EFI_QUESTION_ID QuestionId;
};
static_assert(sizeof(IfrRef2) == 17 && offsetof(IfrRef2, QuestionId) == 15);

struct IfrRef3 {
  IfrRef2 Base;
  EFI_GUID FormSetId;
};
static_assert(sizeof(IfrRef3) == 33);

struct IfrRef4 {
  IfrRef3 Base;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(IfrRef4) == 35);

// Numeric and one-of: Flags (low two bits the size: 0 UINT8 ... 3 UINT64),
// then minimum, maximum and step of that size.
inline constexpr UINT8 kNumericSizeMask = 0x03;
inline constexpr UINT8 kNumericSize8 = 0x00;
inline constexpr UINT8 kNumericSize16 = 0x01;
// Bits 4-5 of a numeric's flags: how it is shown and read. 0 is a signed
// decimal, so an unsigned question must say so.
inline constexpr UINT8 kNumericDisplayMask = 0x30;
inline constexpr UINT8 kNumericSignedDecimal = 0x00;
inline constexpr UINT8 kNumericUnsignedDecimal = 0x10;
inline constexpr UINT8 kNumericHexadecimal = 0x20;

// The flags of a one-of option that is the standard default, of a checkbox
// that is checked by default, and the storage of a date or time in the
// real-time clock.
inline constexpr UINT8 kOptionStandardDefault = 0x10;
inline constexpr UINT8 kCheckBoxDefaultOn = 0x01;
inline constexpr UINT8 kDateTimeInClock = 0x10;

template <typename T>
struct IfrNumericOf {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 Flags;
  T MinValue;
  T MaxValue;
  T Step;
};
static_assert(sizeof(IfrNumericOf<UINT8>) == 17);
static_assert(offsetof(IfrNumericOf<UINT16>, MaxValue) == 16 && offsetof(IfrNumericOf<UINT16>, Step) == 18);
static_assert(offsetof(IfrNumericOf<UINT32>, MaxValue) == 18 && offsetof(IfrNumericOf<UINT32>, Step) == 22);
static_assert(offsetof(IfrNumericOf<UINT64>, MaxValue) == 22 && offsetof(IfrNumericOf<UINT64>, Step) == 30);
static_assert(sizeof(IfrNumericOf<UINT64>) == 38);

struct IfrCheckBox {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 Flags;
};
static_assert(sizeof(IfrCheckBox) == 14);

struct IfrString {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 MinSize;
  UINT8 MaxSize;
  UINT8 Flags;
};
static_assert(sizeof(IfrString) == 16 && offsetof(IfrString, MaxSize) == 14);

struct IfrPassword {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT16 MinSize;
  UINT16 MaxSize;
};
static_assert(sizeof(IfrPassword) == 17 && offsetof(IfrPassword, MaxSize) == 15);

struct IfrOrderedList {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 MaxContainers;
  UINT8 Flags;
};
static_assert(sizeof(IfrOrderedList) == 15 && offsetof(IfrOrderedList, MaxContainers) == 13);

struct IfrDate {  // TIME has the same layout
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  UINT8 Flags;
};
static_assert(sizeof(IfrDate) == 14);

struct IfrAction {
  IfrOpHeader Header;
  IfrQuestionHeader Question;
  EFI_STRING_ID QuestionConfig;  // absent in the 13-byte form
};
static_assert(sizeof(IfrAction) == 15);

struct IfrResetButton {
  IfrOpHeader Header;
  IfrStatementHeader Statement;
  EFI_DEFAULT_ID DefaultId;
};
static_assert(sizeof(IfrResetButton) == 8);

// Option and default values: the Type byte says how many value bytes follow.
enum class IfrValueType : UINT8 {
  Uint8 = 0,
  Uint16 = 1,
  Uint32 = 2,
  Uint64 = 3,
  Boolean = 4,
  Time = 5,
  Date = 6,
  String = 7,
  Other = 8,
  Undefined = 9,
  Action = 10,
  Buffer = 11,
  Ref = 12,
};

// The bytes a value of the type takes in an opcode; 0 for a type without a
// fixed width.
constexpr UINTN IfrValueWidth(IfrValueType type) {
  switch (type) {
    case IfrValueType::Uint8:
    case IfrValueType::Boolean:
      return 1;
    case IfrValueType::Uint16:
    case IfrValueType::String:
      return 2;
    case IfrValueType::Time:
      return 3;
    case IfrValueType::Uint32:
    case IfrValueType::Date:
      return 4;
    case IfrValueType::Uint64:
      return 8;
    default:
      return 0;
  }
}

struct IfrOneOfOption {
  IfrOpHeader Header;
  EFI_STRING_ID Option;
  UINT8 Flags;
  UINT8 Type;  // IfrValueType; the value follows
};
static_assert(sizeof(IfrOneOfOption) == 6);
inline constexpr UINTN kOptionValueOffset = 6;

struct IfrDefault {
  IfrOpHeader Header;
  EFI_DEFAULT_ID DefaultId;
  UINT8 Type;  // the value follows; the 5-byte form takes it from a VALUE in scope
};
static_assert(sizeof(IfrDefault) == 5);

struct IfrDefaultStore {
  IfrOpHeader Header;
  EFI_STRING_ID DefaultName;
  EFI_DEFAULT_ID DefaultId;
};
static_assert(sizeof(IfrDefaultStore) == 6);

struct IfrVarStore {
  IfrOpHeader Header;
  EFI_GUID Guid;
  EFI_VARSTORE_ID VarStoreId;
  UINT16 Size;  // the ASCII name follows
};
static_assert(sizeof(IfrVarStore) == 22);

struct IfrVarStoreNameValue {
  IfrOpHeader Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
};
static_assert(sizeof(IfrVarStoreNameValue) == 20);

struct IfrVarStoreEfi {
  IfrOpHeader Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
  UINT32 Attributes;
  UINT16 Size;  // the ASCII name follows
};
static_assert(sizeof(IfrVarStoreEfi) == 26 && offsetof(IfrVarStoreEfi, Attributes) == 20);

struct IfrVarStoreDevice {
  IfrOpHeader Header;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(IfrVarStoreDevice) == 4);

struct IfrGuid {
  IfrOpHeader Header;
  EFI_GUID Guid;  // vendor data follows
};
static_assert(sizeof(IfrGuid) == 18);

struct IfrRefresh {
  IfrOpHeader Header;
  UINT8 RefreshInterval;
};
static_assert(sizeof(IfrRefresh) == 3);

struct IfrRefreshId {
  IfrOpHeader Header;
  EFI_GUID RefreshEventGroupId;
};
static_assert(sizeof(IfrRefreshId) == 18);

// Conditions: SUPPRESS_IF, GRAYOUT_IF and DISABLE_IF are a bare header; the
// two checks add the string shown when they hold.
struct IfrCheck {
  IfrOpHeader Header;
  EFI_STRING_ID Error;
};
static_assert(sizeof(IfrCheck) == 4);

struct IfrWarningIf {
  IfrOpHeader Header;
  EFI_STRING_ID Warning;
  UINT8 TimeOut;
};
static_assert(sizeof(IfrWarningIf) == 5);

struct IfrRule {
  IfrOpHeader Header;
  UINT8 RuleId;
};
static_assert(sizeof(IfrRule) == 3);

// Expression opcodes with operands.
struct IfrEqIdVal {
  IfrOpHeader Header;
  EFI_QUESTION_ID QuestionId;
  UINT16 Value;
};
static_assert(sizeof(IfrEqIdVal) == 6);

struct IfrEqIdId {
  IfrOpHeader Header;
  EFI_QUESTION_ID QuestionId1;
  EFI_QUESTION_ID QuestionId2;
};
static_assert(sizeof(IfrEqIdId) == 6);

struct IfrEqIdValList {
  IfrOpHeader Header;
  EFI_QUESTION_ID QuestionId;
  UINT16 ListLength;  // UINT16 values follow
};
static_assert(sizeof(IfrEqIdValList) == 6);

struct IfrRuleRef {
  IfrOpHeader Header;
  UINT8 RuleId;
};
static_assert(sizeof(IfrRuleRef) == 3);

struct IfrQuestionRef1 {
  IfrOpHeader Header;
  EFI_QUESTION_ID QuestionId;
};
static_assert(sizeof(IfrQuestionRef1) == 4);

// QUESTION_REF3 in its longest form; the 2- and 4-byte forms stop early.
struct IfrQuestionRef3 {
  IfrOpHeader Header;
  EFI_STRING_ID DevicePath;
  EFI_GUID Guid;
};
static_assert(sizeof(IfrQuestionRef3) == 20 && offsetof(IfrQuestionRef3, Guid) == 4);

struct IfrStringRef1 {
  IfrOpHeader Header;
  EFI_STRING_ID StringId;
};
static_assert(sizeof(IfrStringRef1) == 4);

// TO_STRING (Format), FIND (Format) and SPAN (Flags) carry one byte.
struct IfrByteOperand {
  IfrOpHeader Header;
  UINT8 Operand;
};
static_assert(sizeof(IfrByteOperand) == 3);

struct IfrGetSet {
  IfrOpHeader Header;
  EFI_VARSTORE_ID VarStoreId;
  UINT16 VarStoreInfo;
  UINT8 VarStoreType;
};
static_assert(sizeof(IfrGetSet) == 7);

#pragma pack(pop)

// Form-set class GUIDs that the engine accepts, and the standard form method.
inline constexpr EFI_GUID EFI_HII_PLATFORM_SETUP_FORMSET_GUID = {
    0x93039971, 0x8545, 0x4B04, {0xB4, 0x5E, 0x32, 0xEB, 0x83, 0x26, 0x04, 0x0E}};
inline constexpr EFI_GUID EFI_HII_DRIVER_HEALTH_FORMSET_GUID = {
    0xF22FC20C, 0x8CF4, 0x45EB, {0x8E, 0x06, 0xAD, 0x4E, 0x50, 0xB9, 0x5D, 0xD3}};
inline constexpr EFI_GUID EFI_HII_STANDARD_FORM_GUID = {
    0x3BD2F4EC, 0xE524, 0x46E4, {0xA9, 0xD8, 0x51, 0x01, 0x17, 0x42, 0x55, 0x62}};
