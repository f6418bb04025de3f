// State of one form set while it is parsed, shared by the parser, the
// question scan, the varstore binding and the form map.
#pragma once

#include "engine/form_parse.h"
#include "engine/grow_buffer.h"
#include "engine/ifr_walk.h"

struct FormMapRow {
  EFI_FORM_ID formId;
  UINT16 parent;
  UINT16 page;
};

struct VarStoreBinding {
  UINT32 varStoreId;
  UINT32 variableIndex;
  EFI_HII_HANDLE handle;
};

// The largest default value: a BUFFER default fills a whole opcode.
inline constexpr UINTN kMaximumDefaultWidth = 128;

struct DefaultEntry {
  EFI_DEFAULT_ID id;
  UINT16 width;
  UINT8 value[kMaximumDefaultWidth];
};

// What a question's scope holds, for the record that ParseForm builds.
struct QuestionScan {
  UINT32 variableIndex = kNoStorageVariable;
  UINT16 width = 0;
  UINT8 manufacturing[kMaximumDefaultWidth] = {};
  UINT8 standard[kMaximumDefaultWidth] = {};
  GrowBuffer entries{sizeof(DefaultEntry) * 2, sizeof(DefaultEntry) * 4};
  UINT32 flags = 0;
  EFI_STRING_ID devicePath = 0;
  bool wantsInconsistentPass = false;
  bool wantsNoSubmitPass = false;
  EFI_GUID refreshGroup{};
  UINTN DefaultCount() const { return entries.Used() / sizeof(DefaultEntry); }
  const DefaultEntry& Entry(UINTN i) const { return reinterpret_cast<const DefaultEntry*>(entries.Data())[i]; }
};

struct FormSetParse {
  ByteSpan ifr;
  EFI_HII_HANDLE handle = nullptr;
  EFI_GUID guid{};
  EFI_STRING_ID title = 0;
  UINT16 classId = 0;
  UINT16 subClass = 0;
  EFI_STATUS result = EFI_SUCCESS;
  // A SUPPRESS_IF, GRAYOUT_IF or DISABLE_IF outside any form governs all
  // that follows until its END.
  const UINT8* formSetCondition = nullptr;
  UINTN formSetConditionDepth = 0;
  GrowBuffer formMap{sizeof(FormMapRow) * 20, sizeof(FormMapRow) * 50};
  GrowBuffer bindings{sizeof(VarStoreBinding) * 8, sizeof(VarStoreBinding) * 8};

  // The form being parsed.
  UINT32 pageFlags = 0;
  UINT16 pageIndex = 0;
  UINT16 rootPage = 0;  // the page of the form set's first form
  UINT16 ordinal = 0;
  UINT16 listTemplates = 0;
  UINT16 nested = 0;
  bool locked = false;

  UINT64 HandleValue() const { return reinterpret_cast<UINT64>(handle); }
  const UINT8* Address(ByteSpan op) const { return op.data(); }
};

// Question scope scan; gives the number of default entries.
UINTN ScanQuestionScope(FormSetParse& fs, ByteSpan scope, const UINT8* condition, bool checkPass, QuestionScan& scan);
// One default value of an IFR type; `next` is the opcode behind the
// DEFAULT. The width is set for every type; 0 for an unknown one.
void ReadIfrDefaultValue(UINT8 type, ByteSpan value, UINT16& width, UINT8* out, ByteSpan next);

EFI_STATUS BindVarStoreOpcode(FormSetParse& fs, ByteSpan op);
UINT32 GetVariableIndexOfVarStoreId(FormSetParse& fs, EFI_VARSTORE_ID id, ByteSpan question, UINT16 width);
bool FindSetupVariableOfFormSet(const EFI_GUID& guid, UINT32* index);
EFI_STATUS AddVarStoreBinding(FormSetParse& fs, UINT32 id, UINT32 index, EFI_HII_HANDLE handle);

// Rows of the form set's pages from its FORM_SET opcode on.
EFI_STATUS BuildFormMap(FormSetParse& fs, UINTN formSetOffset, UINT16 firstPage);
UINT16 GetPageOfFormId(const FormSetParse& fs, EFI_FORM_ID formId);
// The form set being parsed, while ParseFormSet runs; NULL otherwise.
extern constinit FormSetParse* ActiveFormSetParse;
UINT16 GetParentOfPage(const FormSetParse& fs, UINT16 page);

// Parses one FORM or FORM_MAP (or, as a check pass, a question's scope);
// gives the bytes consumed.
UINTN ParseForm(FormSetParse& fs, ByteSpan bytes, GrowBuffer& page, bool checkPass);

// A GUID opcode in a CHECKBOX's scope that asks for a switch.
inline constexpr EFI_GUID kSwitchCheckBoxGuid = {
    0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};
bool HoldsSwitchMarker(ByteSpan scope);

// Bounded reads of fields that validation has already proven present.
template <typename T>
T Field(ByteSpan op, UINTN offset) {
  return ReadAt<T>(op, offset).value_or(T{});
}
