// The engine's parsed view of the forms: one PageRecord per form, one
// ControlRecord per statement, question, check or rule, one VariableRecord
// per varstore. The setup data compiled into the firmware holds the same
// layouts, so the offsets below are a stored format.
#pragma once

#include <cstddef>

#include "platform/uefi/hii.h"

// Control types; the parser produces the named ones, the setup data may
// carry others.
enum class ControlType : UINT16 {
  Locked = 0,  // also MODAL_TAG
  Link = 1,
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistentCheck = 9,
  CheckBox = 10,
  Numeric = 11,
  Password = 13,
  OrderedList = 15,
  String = 19,
  NoSubmitCheck = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  MarkedCheckBox = 31,
};
inline constexpr UINT16 kControlTypeMask = 0x0FFF;

// Control flags.
inline constexpr UINT32 kControlParsed = 0x00000001;
inline constexpr UINT32 kControlAccessMask = 0x00000006;
inline constexpr UINT32 kControlResetRequired = 0x00000008;
inline constexpr UINT32 kControlReadOnly = 0x00000010;
inline constexpr UINT32 kControlInteractive = 0x00000020;
inline constexpr UINT32 kControlDefaultByExpression = 0x00000040;
inline constexpr UINT32 kControlRefreshPeriodMask = 0x0000FF00;
inline constexpr UINT32 kControlRefreshByEvent = 0x00010000;
inline constexpr UINT32 kControlStandardMap = 0x00020000;

inline constexpr UINT16 kNoDestinationPage = 0xFFFF;
// The variable index of a question without storage. Index 0 is a real
// variable (the board's "Setup"), so such a question must never reach it.
inline constexpr UINT32 kNoStorageVariable = 0xFFFFFFFF;

// The fixed head of a control; the default values follow it (manufacturing,
// standard, then n entries of {UINT16 default-store id, value}).
struct ControlRecord {
  UINT64 HiiHandle;
  UINT32 VariableIndex;  // kNoStorageVariable: no storage
  UINT16 QuestionId;     // a RULE's rule id
  UINT16 DevicePathStringId;
  UINT8 DefaultCount;
  UINT8 Reserved17;
  UINT16 TargetQuestionId;
  UINT16 Type;  // ControlType in the low 12 bits
  UINT16 PageIndex;
  UINT16 DestinationPage;
  UINT16 Reserved26;
  UINT32 Flags;
  EFI_STRING_ID HelpStringId;
  UINT16 ListKey;  // non-zero for a list template, shared by its expanded rows
  UINT16 NestedOpcodeCount;
  UINT16 StatementOrdinal;  // 1-based position among the records of its form
  UINT64 Opcode;            // address of the IFR opcode; NULL for check records
  UINT64 Condition;         // address of the outermost enclosing condition, or NULL
  UINT16 StorageWidth;
  UINT16 DefaultWidth;
  EFI_STRING_ID PromptStringId;
  UINT16 Reserved62;
};
static_assert(sizeof(ControlRecord) == 64);
static_assert(offsetof(ControlRecord, VariableIndex) == 8 && offsetof(ControlRecord, QuestionId) == 12);
static_assert(offsetof(ControlRecord, DefaultCount) == 16 && offsetof(ControlRecord, TargetQuestionId) == 18);
static_assert(offsetof(ControlRecord, Type) == 20 && offsetof(ControlRecord, PageIndex) == 22);
static_assert(offsetof(ControlRecord, DestinationPage) == 24 && offsetof(ControlRecord, Flags) == 28);
static_assert(offsetof(ControlRecord, HelpStringId) == 32 && offsetof(ControlRecord, ListKey) == 34);
static_assert(offsetof(ControlRecord, NestedOpcodeCount) == 36 && offsetof(ControlRecord, StatementOrdinal) == 38);
static_assert(offsetof(ControlRecord, Opcode) == 40 && offsetof(ControlRecord, Condition) == 48);
static_assert(offsetof(ControlRecord, StorageWidth) == 56 && offsetof(ControlRecord, DefaultWidth) == 58);
static_assert(offsetof(ControlRecord, PromptStringId) == 60);

constexpr ControlType TypeOf(const ControlRecord& c) { return static_cast<ControlType>(c.Type & kControlTypeMask); }
constexpr bool IsCheckRecord(const ControlRecord& c) {
  return TypeOf(c) == ControlType::InconsistentCheck || TypeOf(c) == ControlType::NoSubmitCheck;
}
inline const UINT8* OpcodeOf(const ControlRecord& c) { return reinterpret_cast<const UINT8*>(c.Opcode); }
inline const UINT8* ConditionOf(const ControlRecord& c) { return reinterpret_cast<const UINT8*>(c.Condition); }
inline UINT64 AddressOf(const UINT8* p) { return reinterpret_cast<UINT64>(p); }

// Record size = head + both defaults + the default entries.
constexpr UINTN ControlRecordSize(UINTN width, UINTN defaultCount) {
  return sizeof(ControlRecord) + 2 * width + defaultCount * (width + 2);
}

// Page flags.
inline constexpr UINT32 kPageShown = 0x01;
inline constexpr UINT32 kPageModal = 0x10;
inline constexpr UINT32 kPageDynamicTopLevel = 0x20;
inline constexpr UINT32 kPageStandardMap = 0x40;

inline constexpr UINT64 kRemovedPageHandle = 0xFFFF;

// A page; ControlCount UINT32 offsets into the ControlArea start at
// ControlOffsets and run past the end of the struct for more than one.
struct PageRecord {
  UINT64 HiiHandle;  // 0: root page or free slot
  UINT16 FormSetRow;
  EFI_FORM_ID FormId;
  EFI_STRING_ID TitleLineStringId;
  EFI_STRING_ID TitleStringId;
  UINT16 PageIndex;
  UINT16 ParentPageIndex;
  UINT32 Flags;
  UINT32 Reserved;
  UINT32 ControlCount;
  UINT32 ControlOffsets[1];
};
static_assert(sizeof(PageRecord) == 40);
static_assert(offsetof(PageRecord, FormSetRow) == 8 && offsetof(PageRecord, FormId) == 10);
static_assert(offsetof(PageRecord, TitleStringId) == 14 && offsetof(PageRecord, PageIndex) == 16);
static_assert(offsetof(PageRecord, ParentPageIndex) == 18 && offsetof(PageRecord, Flags) == 20);
static_assert(offsetof(PageRecord, ControlCount) == 28 && offsetof(PageRecord, ControlOffsets) == 32);

constexpr UINTN PageRecordSize(UINTN controls) {
  return controls <= 1 ? sizeof(PageRecord) : sizeof(PageRecord) + 4 * (controls - 1);
}

// Store flags of a VariableRecord.
inline constexpr UINT32 kVariableNeverWritten = 0x0002;
inline constexpr UINT32 kVariableCacheOnly = 0x0004;
inline constexpr UINT32 kVariableUefi = 0x1000;
inline constexpr UINT32 kVariableNameValue = 0x2000;

inline constexpr UINTN kVariableNameChars = 40;

struct VariableRecord {
  EFI_GUID Guid;
  CHAR16 Name[kVariableNameChars];
  UINT32 Attributes;
  UINT32 VarStoreId;
  UINT32 StoreFlags;
  UINT16 VarStoreInfo;
  UINT16 Reserved110;
  UINT64 HiiHandle;
  UINT16 Size;
  UINT8 Reserved122[6];
};
static_assert(sizeof(VariableRecord) == 128);
static_assert(offsetof(VariableRecord, Name) == 16 && offsetof(VariableRecord, Attributes) == 96);
static_assert(offsetof(VariableRecord, VarStoreId) == 100 && offsetof(VariableRecord, StoreFlags) == 104);
static_assert(offsetof(VariableRecord, VarStoreInfo) == 108 && offsetof(VariableRecord, HiiHandle) == 112);
static_assert(offsetof(VariableRecord, Size) == 120);

// A row of the FormSetTable.
struct FormSetRow {
  EFI_GUID Guid;
  UINT16 Class;
  UINT16 SubClass;
};
static_assert(sizeof(FormSetRow) == 20);
