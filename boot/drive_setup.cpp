// The setup page of one drive: its security state in the page's record, and
// the user or master password set, cleared or checked from its controls. A
// drive that refuses a password says so: the caller must not believe the
// drive protected.
#include "boot/board_variables.h"
#include "boot/drive_security.h"
#include "engine/engine.h"
#include "engine/ifr_access.h"
#include "engine/ifr_records.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "platform/owned.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr EFI_STRING_ID kNotSupportedId = 155;
constexpr UINT8 kBoxOk = 1;
constexpr UINTN kBoardItemMasterByte = 21;

HDD_SECURITY_PROTOCOL* SecurityOf(const HddSecurityDeviceRecord& drive) {
  return reinterpret_cast<HDD_SECURITY_PROTOCOL*>(drive.Protocol);
}

void TellNotSupported() {
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, kNotSupportedId, nullptr));
  UINT8 choice = 0;
  IgnoreStatus(PostManagerServices().ShowPostMessageBox(nullptr, text.Get(), kBoxOk, &choice));
}

UINT16 Bit(UINT32 value, UINT32 mask) { return (value & mask) != 0 ? 1 : 0; }

// The cached page record; empty unless it has the record's size.
std::span<UINT8> CachedPage() {
  if (VariableCache == nullptr || kDriveSecurityVariableIndex >= VariableCount()) return {};
  VariableCacheEntry& entry = VariableCache[kDriveSecurityVariableIndex];
  if (entry.Buffer == nullptr || entry.Size < kIdeSecDevSize) return {};
  return {entry.Buffer, entry.Size};
}

}  // namespace

EFI_STATUS SetHddPassword(UINT16 index, const CHAR16* text, bool user) {
  HddSecurityDeviceRecord* drive = GetHddSecurityDevice(index);
  if (drive == nullptr) {
    TellNotSupported();
    return EFI_NOT_FOUND;
  }
  HDD_SECURITY_PROTOCOL* security = SecurityOf(*drive);
  UINT16 status = 0;
  if (EFI_ERROR(security->GetSecurityStatus(security, &status)) || (status & kHddSecurityLocked) != 0) {
    return EFI_DEVICE_ERROR;
  }
  const HddPasswordType type = user ? HddPasswordType::User : HddPasswordType::Master;
  EFI_STATUS result = EFI_SUCCESS;
  if (text != nullptr && text[0] != 0) {
    UINT8 password[kHddPasswordBytes];
    HddPasswordBytes(text, password);
    result = security->SetPassword(security, type, password, 0);
    __builtin_memset(password, 0, sizeof(password));
  } else {
    // Clearing needs the password in force: the one typed at the unlock.
    result = security->DisablePassword(security, type, drive->Password);
  }
  return EFI_ERROR(result) ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

EFI_STATUS SetHddPasswordFromControl(const ControlRecord& control, const CHAR16* text) {
  if (control.VariableIndex != kDriveSecurityVariableIndex) return EFI_UNSUPPORTED;
  const bool user = GetQuestionVarOffset(reinterpret_cast<const UINT8*>(control.Opcode)) == kUserPasswordOffset;
  return SetHddPassword(DriveSecurity.CurrentIndex, text, user);
}

EFI_STATUS CheckHddPasswordControl(UINT16 varStoreOffset, const CHAR16* text, bool commit) {
  const std::span<UINT8> page = CachedPage();
  if (page.empty()) return EFI_NOT_FOUND;
  IdeSecDevRecord record;
  __builtin_memcpy(&record, page.data(), sizeof(record));
  const bool user = varStoreOffset == kUserPasswordOffset;
  if (record.Enabled == 0 || (!user && record.MasterUsable == 0)) return EFI_UNSUPPORTED;
  if (!commit) return EFI_SUCCESS;
  HddSecurityDeviceRecord* drive = GetHddSecurityDevice(DriveSecurity.CurrentIndex);
  if (drive == nullptr) return EFI_NOT_FOUND;
  return EFI_ERROR(UnlockHddPassword(text, *drive, user)) ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

// The drive checks a password only when it is committed; the text-mode
// browser asks whether the page lets the password change at all.
EFI_STATUS CheckHddPasswordWithoutText(const ControlRecord& control) {
  if (control.VariableIndex != kDriveSecurityVariableIndex || control.Opcode == 0) return EFI_UNSUPPORTED;
  return CheckHddPasswordControl(GetQuestionVarOffset(reinterpret_cast<const UINT8*>(control.Opcode)), nullptr, false);
}

void FillHddSecurityState(IdeSecDevRecord& record, UINT16 index) {
  DriveSecurity.CurrentIndex = index;
  HddSecurityDeviceRecord* drive = GetHddSecurityDevice(index);
  if (drive == nullptr) return;
  HDD_SECURITY_PROTOCOL* security = SecurityOf(*drive);
  UINT16 status = 0;
  if (EFI_ERROR(security->GetSecurityStatus(security, &status))) status = 0;
  record.Supported = Bit(status, kHddSecuritySupported);
  record.Enabled = Bit(status, kHddSecurityEnabled);
  record.Locked = Bit(status, kHddSecurityLocked);
  record.Frozen = Bit(status, kHddSecurityFrozen);
  UINT32 flags = 0;
  if (EFI_ERROR(security->GetPasswordFlags(security, &flags))) return;
  record.Flag17 = Bit(flags, kHddPasswordFlag17);
  record.MasterUsable = Bit(flags, kHddMasterPasswordUsable);
  record.NeedsPassword = (record.Locked != 0 || drive->UnlockedWithMaster != 0 || record.Flag17 == 0) ? 1 : 0;
  if (ReadBoardItemControlByte(kBoardItemMasterByte) == 1) record.BoardItem = record.MasterUsable;
}

void RefreshHddSecurityPage() {
  const std::span<UINT8> page = CachedPage();
  if (page.empty()) return;
  IdeSecDevRecord record;
  __builtin_memcpy(&record, page.data(), sizeof(record));
  FillHddSecurityState(record, DriveSecurity.CurrentIndex);
  IgnoreStatus(SetVariableBytes(kDriveSecurityVariableIndex, 0, sizeof(record), &record));
}

EFI_STRING_ID UpdateIdeSecDevVariable(UINT16 index) {
  IdeSecDevRecord record{};
  UINTN size = sizeof(record);
  UINT32 attributes = 0;
  // A record of another size is not this one: nothing of it is changed.
  if (EFI_ERROR(RuntimeServices().GetVariable(u"IDESecDev", &kIdeSecDevGuid, &attributes, &size, &record)) ||
      size != sizeof(record)) {
    return 0;
  }
  FillHddSecurityState(record, index);
  IgnoreStatus(RuntimeServices().SetVariable(u"IDESecDev", &kIdeSecDevGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                             sizeof(record), &record));
  const HddSecurityDeviceRecord* drive = GetHddSecurityDevice(index);
  return drive != nullptr ? drive->DisplayNameId : 0;
}
