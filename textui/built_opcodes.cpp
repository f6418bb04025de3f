// Opcodes of the popups' own controls, and the two fields read back.
#include "textui/built_opcodes.h"

#include <algorithm>

#include "engine/engine.h"
#include "platform/bytes.h"
#include "textui/controls.h"

namespace {

constexpr IfrOpHeader HeaderOf(IfrOpcode kind, UINTN size) {
  return {.OpCode = static_cast<UINT8>(kind), .LengthAndScope = static_cast<UINT8>(size)};
}

// The opcode's bytes as far as its own length byte says.
ByteSpan OpcodeBytes(const ControlRecord& record) {
  const UINT8* opcode = OpcodeOf(record);
  if (opcode == nullptr) return {};
  const UINTN length = IfrLength(IfrOpHeader{opcode[0], opcode[1]});
  return ByteSpan(opcode, length < sizeof(IfrOpHeader) ? sizeof(IfrOpHeader) : length);
}

}  // namespace

IfrSubtitle MakeSubtitleOpcode(EFI_STRING_ID prompt) {
  return {.Header = HeaderOf(IfrOpcode::Subtitle, sizeof(IfrSubtitle)),
          .Statement = {.Prompt = prompt, .Help = 0},
          .Flags = 0};
}

IfrString MakeStringOpcode(EFI_STRING_ID prompt, UINT8 maxSize) {
  IfrString opcode{};
  opcode.Header = HeaderOf(IfrOpcode::String, sizeof(IfrString));
  opcode.Question.Statement.Prompt = prompt;
  opcode.MaxSize = maxSize;
  return opcode;
}

ControlRecord RecordForOpcode(const void* opcode, UINT64 hiiHandle, ControlType type) {
  ControlRecord record{};
  record.HiiHandle = hiiHandle;
  record.VariableIndex = kNoStorageVariable;
  record.Type = static_cast<UINT16>(type);
  record.Flags = kControlRecordInUse;
  record.Opcode = reinterpret_cast<UINT64>(opcode);
  return record;
}

EFI_STRING_ID PromptOfOpcode(const ControlRecord& record) {
  return ReadAt<EFI_STRING_ID>(OpcodeBytes(record), kIfrPromptOffset).value_or(0);
}

UINT8 MaxSizeOfStringOpcode(const ControlRecord& record) {
  const ByteSpan bytes = OpcodeBytes(record);
  if (bytes.empty()) return 0;
  const IfrOpcode kind = IfrKind(IfrOpHeader{bytes[0], bytes[1]});
  if (kind == IfrOpcode::String) return ReadAt<UINT8>(bytes, offsetof(IfrString, MaxSize)).value_or(0);
  // A password's limit is a UINT16; the field holds what a byte can count.
  if (kind != IfrOpcode::Password) return 0;
  const UINT16 size = ReadAt<UINT16>(bytes, offsetof(IfrPassword, MaxSize)).value_or(0);
  return static_cast<UINT8>(std::min<UINT16>(size, 0xFF));
}

EFI_HII_HANDLE StringsHandleOf(const ControlRecord& record) {
  return record.HiiHandle == kEngineStringsHandle ? kEngineHiiHandleAlias
                                                  : reinterpret_cast<EFI_HII_HANDLE>(record.HiiHandle);
}
