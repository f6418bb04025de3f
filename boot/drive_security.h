// Hard-disk security: the drives with the ATA security feature set, their
// password prompt at POST, the freeze before an operating system runs, and
// the setup page of one drive, which sets, clears or checks its passwords.
#pragma once

#include <cstddef>
#include <span>

#include "platform/board/hdd_security.h"
#include "platform/uefi/hii.h"

// One drive. The platform's instances get the address of the array, so the
// layout is fixed.
struct HddSecurityDeviceRecord {
  UINT64 Protocol;  // HDD_SECURITY_PROTOCOL*
  UINT64 HiiHandle;
  EFI_STRING_ID ModelNameId;
  EFI_STRING_ID DisplayNameId;
  UINT8 Locked;
  UINT8 UnlockedWithMaster;
  UINT8 Prompted;
  UINT8 Password[kHddPasswordBytes];  // of the last unlock
  UINT64 Handle;
};
static_assert(sizeof(HddSecurityDeviceRecord) == 64);
static_assert(offsetof(HddSecurityDeviceRecord, Locked) == 20 && offsetof(HddSecurityDeviceRecord, Password) == 23);
static_assert(offsetof(HddSecurityDeviceRecord, Handle) == 56);

struct DriveSecurityState {
  UINT16 Count;
  HddSecurityDeviceRecord* Devices;  // pool, Count records, or NULL
  EFI_HANDLE* Snapshot;              // pool, the handles of the last enumeration
  UINTN SnapshotCount;
  bool AnsweredWhichIde;
  UINT8 Frozen;
  UINT16 CurrentIndex;  // the drive of the setup page
  EFI_EVENT Notify;
  void* Registration;
  bool FirstRun;
};
extern constinit DriveSecurityState DriveSecurity;

// "IDESecDev", the state record of the setup page; cache entry 6 has the
// same layout.
inline constexpr EFI_GUID kIdeSecDevGuid = {
    0x3DD0DE67, 0x02D7, 0x4129, {0x91, 0x4A, 0x9F, 0x37, 0x7C, 0xC3, 0x4B, 0x0D}};
inline constexpr UINTN kIdeSecDevSize = 146;
inline constexpr UINT32 kDriveSecurityVariableIndex = 6;
struct IdeSecDevRecord {
  UINT16 Count;
  UINT16 Supported;
  UINT16 Enabled;
  UINT16 Locked;
  UINT16 Frozen;
  UINT16 Flag17;
  UINT16 MasterUsable;
  UINT16 NeedsPassword;  // locked, unlocked with the master password, or flag 17 clear
  UINT16 BoardItem;
  CHAR16 UserPassword[kHddPasswordChars];
  CHAR16 MasterPassword[kHddPasswordChars];
};
static_assert(sizeof(IdeSecDevRecord) == kIdeSecDevSize);
inline constexpr UINTN kUserPasswordOffset = offsetof(IdeSecDevRecord, UserPassword);

// Frees what the drive list holds (the platform's instances keep pointing
// at the array, so only at the end of the driver).
void ReleaseHddSecurityDevices();

UINT16 EnumerateHddSecurityDevices();
HddSecurityDeviceRecord* GetHddSecurityDevice(UINT16 index);
void UnlockHddsAtPost();
void UnlockDriveAtPost(EFI_STRING_ID nameId, HddSecurityDeviceRecord& drive);
// EFI_SUCCESS or EFI_ACCESS_DENIED.
EFI_STATUS UnlockHddPassword(const CHAR16* text, HddSecurityDeviceRecord& drive, bool user);
// The password as the drive takes it: ASCII letters upper-cased, one byte a
// character, at most 32, zero-filled (pure).
void HddPasswordBytes(const CHAR16* text, UINT8 (&bytes)[kHddPasswordBytes]);

// The page's actions. EFI_DEVICE_ERROR when the drive refused (locked,
// frozen, or a wrong password in force); EFI_NOT_FOUND without the drive.
EFI_STATUS SetHddPassword(UINT16 index, const CHAR16* text, bool user);
struct ControlRecord;
// EFI_UNSUPPORTED for a control of another variable.
EFI_STATUS SetHddPasswordFromControl(const ControlRecord& control, const CHAR16* text);
EFI_STATUS CheckHddPasswordControl(UINT16 varStoreOffset, const CHAR16* text, bool commit);
void FillHddSecurityState(IdeSecDevRecord& record, UINT16 index);
void RefreshHddSecurityPage();
// The drive's display-name id, 0 without a drive or without "IDESecDev".
EFI_STRING_ID UpdateIdeSecDevVariable(UINT16 index);

// Asks every drive to freeze its security state, until one agrees; a frozen
// drive takes no password, so the prompt's watch ends then.
void PollHddSecurityProtocols();
void CloseHddSecurityNotify();
