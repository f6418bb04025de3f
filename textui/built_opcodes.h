// The IFR opcodes that the popups build for their own controls. A popup
// shows strings that no form holds through a control record that points at
// one of these; the opcode must live as long as the control.
#pragma once

#include "engine/ifr_opcodes.h"
#include "engine/ifr_records.h"

// The engine's own package list, as a control record names it.
inline constexpr UINT64 kEngineStringsHandle = ~UINT64{0};

IfrSubtitle MakeSubtitleOpcode(EFI_STRING_ID prompt);
IfrString MakeStringOpcode(EFI_STRING_ID prompt, UINT8 maxSize);
// An in-use record of `type` for the opcode, its strings in `hiiHandle`.
ControlRecord RecordForOpcode(const void* opcode, UINT64 hiiHandle, ControlType type);

// Read within the length that the opcode gives itself; 0 when the opcode
// is missing or too short for the field.
EFI_STRING_ID PromptOfOpcode(const ControlRecord& record);
UINT8 MaxSizeOfStringOpcode(const ControlRecord& record);
// The handle to read the record's strings with.
EFI_HII_HANDLE StringsHandleOf(const ControlRecord& record);
