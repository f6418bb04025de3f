// The password record and the comparison of a typed password with it.
#include <algorithm>
#include <array>

#include "boot/bootflow.h"
#include "boot/passwords.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/ifr_access.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr UINT32 kPasswordIndex = IndexOf(VariableIndex::Password);
// The typed text as the encoder takes it: 20 characters, zero-padded, with
// room for a terminator.
using PasswordChars = std::array<CHAR16, kPasswordChars + 1>;

bool FieldInstalled(ByteSpan record, UINTN offset) {
  const ByteSpan field = record.subspan(offset, kPasswordFieldSize);
  return std::ranges::any_of(field, [](UINT8 byte) { return byte != 0; });
}

bool FieldEquals(ByteSpan record, UINTN offset, const PasswordChars& chars) {
  return CompareMem(record.data() + offset, chars.data(), kPasswordFieldSize) == 0;
}

PasswordChars Padded(std::u16string_view typed) {
  PasswordChars chars{};
  std::ranges::copy(typed.substr(0, kPasswordChars), chars.begin());
  return chars;
}

PasswordChars UpperCased(PasswordChars chars) {
  for (CHAR16& c : chars) {
    if (c >= u'a' && c <= u'z') c = static_cast<CHAR16>(c - u'a' + u'A');
  }
  return chars;
}

}  // namespace

UINT8* GetPasswordVariable(UINTN* size) {
  *size = 0;
  if (VariableCount() > kPasswordIndex) {
    UINT8* cached = GetCachedVariableCopy(kPasswordIndex, size);
    if (cached != nullptr && *size == kPasswordRecordSize) return cached;
    IgnoreStatus(FreePoolAndClear(&cached));
  }
  *size = 0;
  return ReadVariableFromStore(kPasswordIndex, size);
}

// The same record for the text screens' console start, which decides on
// quiet boot from it.
EFI_STATUS GetPasswordVariable(void** buffer, UINTN* size) {
  UINT8* record = GetPasswordVariable(size);
  if (record == nullptr) return EFI_NOT_FOUND;
  *buffer = record;
  return EFI_SUCCESS;
}

UINT8 InstalledPasswordsOf(ByteSpan record) {
  if (record.size() != kPasswordRecordSize) return 0;
  UINT8 installed = 0;
  if (FieldInstalled(record, kFirstPasswordOffset)) installed |= kFirstPasswordInstalled;
  if (FieldInstalled(record, kSecondPasswordOffset)) installed |= kSecondPasswordInstalled;
  return installed;
}

UINT8 GetInstalledPasswords() {
  UINTN size = 0;
  PoolPtr<UINT8> record(GetPasswordVariable(&size));
  return InstalledPasswordsOf(ByteSpan(record.Get(), record ? size : 0));
}

AccessLevel MatchPassword(ByteSpan record, std::u16string_view typed) {
  const UINT8 installed = InstalledPasswordsOf(record);
  if (installed == 0) return AccessLevel::None;
  PasswordChars encoded = Padded(typed);
  EncodePasswordHook(encoded.data(), kPasswordFieldSize);
  const PasswordChars upper = UpperCased(Padded(typed));
  auto matches = [&](UINTN offset) {
    return FieldEquals(record, offset, upper) || FieldEquals(record, offset, encoded);
  };
  if ((installed & kSecondPasswordInstalled) != 0 && matches(kSecondPasswordOffset)) return AccessLevel::Supervisor;
  if ((installed & kFirstPasswordInstalled) != 0 && matches(kFirstPasswordOffset)) return AccessLevel::User;
  return AccessLevel::None;
}

CHAR16* EncodePasswordCopy(CHAR16* text, UINTN byteLength) {
  if (text[0] == 0) return text;
  auto* copy = static_cast<CHAR16*>(EngineAllocatePool(byteLength));
  if (copy == nullptr) return nullptr;
  __builtin_memcpy(copy, text, byteLength);
  EncodePasswordHook(copy, byteLength);
  return copy;
}

UINT8 IsPasswordControlSet(const ControlRecord& control) {
  const UINT8* opcode = OpcodeOf(control);
  CHAR16 first = 0;
  if (GetQuestionWidth(opcode) < sizeof(first)) return 0;
  if (EFI_ERROR(GetVariableBytes(control.VariableIndex, GetQuestionVarOffset(opcode), sizeof(first), &first, false))) {
    return 0;
  }
  return first != 0 ? 1 : 0;
}
