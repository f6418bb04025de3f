#include "frontend/list_copies.h"

#include "engine/forms_sources.h"
#include "engine/ifr_conditions.h"
#include "engine/ifr_copies.h"
#include "engine/ifr_walk.h"
#include "platform/uefi/ifr_opcodes.h"

namespace {

// Room behind a copy's IFR, as the list builders expect of a copy; the
// option builders clone again when they need more.
constexpr UINTN kCopyRoom = 256;
constexpr UINTN kGrowth = 16;
constexpr UINT8 kEndBytes = 2;

// The copies, each one pool block: the record with its defaults, then the
// IFR from the condition to the end of the opcode's scope, with the
// condition's scopes closed, then the room.
struct CopyList {
  PoolPtr<ControlRecord*> blocks;
  UINTN count = 0;
  UINTN capacity = 0;
};
[[clang::no_destroy]] constinit CopyList Copies;

bool Keep(ControlRecord* copy) {
  if (Copies.count == Copies.capacity) {
    PoolPtr<ControlRecord*> grown = AllocateZeroed<ControlRecord*>(Copies.capacity + kGrowth);
    if (!grown) return false;
    for (UINTN i = 0; i < Copies.count; ++i) grown.Get()[i] = Copies.blocks.Get()[i];
    Copies.blocks = std::move(grown);
    Copies.capacity += kGrowth;
  }
  Copies.blocks.Get()[Copies.count++] = copy;
  return true;
}

UINTN RecordBytes(const ControlRecord& control) {
  return ControlRecordSize(control.DefaultWidth, control.DefaultCount);
}

// The block's IFR is registered from where it starts inside the block.
void FreeBlock(ControlRecord* copy) {
  ForgetIfrCopy(reinterpret_cast<UINT8*>(copy) + RecordBytes(*copy));
  FreePoolBlock(copy);
}

std::optional<UINTN> PositionOf(const ControlRecord* control) {
  for (UINTN i = 0; i < Copies.count; ++i) {
    if (Copies.blocks.Get()[i] == control) return i;
  }
  return std::nullopt;
}

// The scopes that the conditions before the opcode leave open there; the
// copy closes them, so that its conditions read as whole.
std::optional<UINTN> OpenScopes(ByteSpan prefix) {
  UINTN open = 0;
  for (UINTN at = 0; at < prefix.size();) {
    const std::optional<ByteSpan> op = FrontOpcode(prefix.subspan(at));
    if (!op) return std::nullopt;
    if (KindOf(*op) == IfrOpcode::End && open > 0) --open;
    if (HasScope(*op)) ++open;
    at += op->size();
  }
  return open;
}

void PutEnds(UINT8* at, UINTN count) {
  for (UINTN i = 0; i < count; ++i, at += kEndBytes) {
    at[0] = static_cast<UINT8>(IfrOpcode::End);
    at[1] = kEndBytes;
  }
}

}  // namespace

ControlRecord* CopyListControl(const ControlRecord& control) {
  const UINT8* opcode = OpcodeOf(control);
  const UINT8* condition = ConditionOf(control);
  const UINT8* start = condition != nullptr && condition < opcode ? condition : opcode;
  const ByteSpan bytes = PackageBytesFrom(start);
  const UINTN prefix = static_cast<UINTN>(opcode - start);
  if (bytes.empty() || prefix >= bytes.size()) return nullptr;
  const std::optional<UINTN> scope = LengthWithScope(bytes.subspan(prefix));
  const std::optional<UINTN> open = OpenScopes(bytes.first(prefix));
  if (!scope || !open) return nullptr;
  const UINTN record = RecordBytes(control);
  const UINTN ifr = prefix + *scope + *open * kEndBytes;
  PoolPtr<UINT8> block = AllocateZeroed<UINT8>(record + ifr + kCopyRoom);
  if (!block) return nullptr;
  UINT8* copied_ifr = block.Get() + record;
  __builtin_memcpy(block.Get(), &control, record);
  __builtin_memcpy(copied_ifr, bytes.data(), prefix + *scope);
  PutEnds(copied_ifr + prefix + *scope, *open);
  auto* copy = reinterpret_cast<ControlRecord*>(block.Get());
  copy->Opcode = AddressOf(copied_ifr + prefix);
  copy->Condition = condition != nullptr ? AddressOf(copied_ifr) : 0;
  if (!RegisterIfrCopy(copied_ifr, ifr + kCopyRoom)) return nullptr;
  if (!Keep(copy)) {
    ForgetIfrCopy(copied_ifr);
    return nullptr;
  }
  block.Release();
  return copy;
}

ControlRecord* RecopyListControl(ControlRecord* copy) {
  ControlRecord* again = CopyListControl(*copy);
  if (again == nullptr) return copy;
  FreeListControl(copy);
  return again;
}

bool IsListControlCopy(const ControlRecord* control) { return control != nullptr && PositionOf(control).has_value(); }

void FreeListControl(const ControlRecord* control) {
  const std::optional<UINTN> index = PositionOf(control);
  if (!index) return;
  ControlRecord* copy = Copies.blocks.Get()[*index];
  Copies.blocks.Get()[*index] = Copies.blocks.Get()[--Copies.count];
  FreeBlock(copy);
}

void ReleaseListControls() {
  for (UINTN i = 0; i < Copies.count; ++i) FreeBlock(Copies.blocks.Get()[i]);
  Copies = {};
}

bool SetListCompareValue(ControlRecord& copy, UINT16 value) {
  UINT32 variable = FindConditionVariable(copy);
  const UINT8* found = FindConditionOpcode(copy, &variable, nullptr);
  const ByteSpan op = PackageBytesFrom(found);
  if (op.size() < sizeof(IfrEqIdVal)) return false;
  // The comparison lies in the copy's own bytes, so it may be written.
  auto* at = const_cast<UINT8*>(op.data());
  if (static_cast<IfrOpcode>(at[0]) == IfrOpcode::EqIdVal) {
    __builtin_memcpy(at + offsetof(IfrEqIdVal, Value), &value, sizeof(value));
    return true;
  }
  if (static_cast<IfrOpcode>(at[0]) != IfrOpcode::EqIdValList || op.size() < sizeof(IfrEqIdValList) + sizeof(value)) {
    return false;
  }
  __builtin_memcpy(at + sizeof(IfrEqIdValList), &value, sizeof(value));
  return true;
}

void SetCopyPrompt(ControlRecord& copy, EFI_STRING_ID prompt) {
  auto* opcode = reinterpret_cast<UINT8*>(copy.Opcode);
  __builtin_memcpy(opcode + kIfrPromptOffset, &prompt, sizeof(prompt));
  copy.PromptStringId = prompt;
}

PoolPtr<CHAR16> FormatListPrompt(const CHAR16* prompt, UINTN position) {
  constexpr UINTN kMostDigits = 20;
  CHAR16 digits[kMostDigits + 1] = {};
  UINTN digit_count = 0;
  for (UINTN n = position;; n /= 10) {
    digits[kMostDigits - 1 - digit_count++] = static_cast<CHAR16>(u'0' + n % 10);
    if (n < 10) break;
  }
  const CHAR16* number = digits + kMostDigits - digit_count;
  UINTN length = 0;
  for (const CHAR16* c = prompt; *c != 0; ++c) ++length;
  // Each "%d" of two characters grows by at most the digits less two.
  PoolPtr<CHAR16> text = AllocateZeroed<CHAR16>(length * (digit_count + 1) / 2 + digit_count + 1);
  if (!text) return text;
  CHAR16* out = text.Get();
  for (const CHAR16* c = prompt; *c != 0; ++c) {
    if (c[0] == u'%' && c[1] == u'd') {
      for (UINTN i = 0; i < digit_count; ++i) *out++ = number[i];
      ++c;
    } else {
      *out++ = *c;
    }
  }
  return text;
}
