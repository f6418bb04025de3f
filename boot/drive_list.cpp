// The drives with the ATA security feature set, one record each with its
// names in the driver's strings. A drive keeps its record while its handle
// stays; a drive whose service, Disk Info, PCI place or state cannot be
// read is left out.
#include <algorithm>

#include "boot/drive_security.h"
#include "engine/device_paths.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/strings.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_info.h"

constinit DriveSecurityState DriveSecurity = {};

namespace {

constexpr EFI_STRING_ID kHddStringId = 158;
constexpr UINTN kIdentifySize = 512;
constexpr UINTN kModelWordOffset = 27 * 2;
constexpr UINTN kModelChars = 40;
constexpr UINTN kNameChars = 64;
constexpr UINTN kLanguageChars = 16;

bool HoldsPciNode(EFI_HANDLE handle) {
  const auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  for (ByteReader nodes(ByteSpan(reinterpret_cast<const UINT8*>(path), GetDevicePathSize(path))); !nodes.AtEnd();) {
    const auto node = nodes.Peek<EFI_DEVICE_PATH_PROTOCOL>();
    if (!node || DevicePathNodeLength(*node) < sizeof(*node) || node->Type == END_DEVICE_PATH_TYPE) return false;
    if (node->Type == HARDWARE_DEVICE_PATH && node->SubType == HW_PCI_DP) return true;
    if (!nodes.Skip(DevicePathNodeLength(*node))) return false;
  }
  return false;
}

// The IDENTIFY model text: 40 characters, two to a word, high byte first.
bool GetHddModelName(EFI_HANDLE handle, CHAR16 (&model)[kModelChars + 1]) {
  auto* info = HandleProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle, EFI_DISK_INFO_PROTOCOL_GUID);
  UINT8 identify[kIdentifySize] = {};
  UINT32 size = sizeof(identify);
  if (info == nullptr || info->Identify == nullptr || EFI_ERROR(info->Identify(info, identify, &size)) ||
      size < kModelWordOffset + kModelChars) {
    return false;
  }
  for (UINTN i = 0; i < kModelChars; ++i) model[i] = identify[kModelWordOffset + (i ^ 1)];
  UINTN length = kModelChars;
  while (length > 0 && (model[length - 1] == u' ' || model[length - 1] == 0)) --length;
  model[length] = 0;
  return length != 0;
}

// The text in every language of the driver's own strings.
EFI_STRING_ID AddEngineString(const CHAR16* text) {
  PoolPtr<char> languages(GetSupportedLanguages(EngineHiiHandle));
  EFI_STRING_ID id = 0;
  for (const char* at = languages.Get(); at != nullptr && *at != 0;) {
    CHAR16 language[kLanguageChars] = {};
    UINTN n = 0;
    for (; at[n] != 0 && at[n] != ';'; ++n) {
      if (n + 1 < kLanguageChars) language[n] = static_cast<CHAR16>(at[n]);
    }
    at += at[n] == ';' ? n + 1 : n;
    const EFI_STRING_ID set = SetHiiStringForLanguage(EngineHiiHandle, id, language, text);
    if (set == kNoStringId && id == 0) break;
    if (id == 0) id = set;
  }
  if (id == 0 || id == kNoStringId) id = NewStringAllLanguages(EngineHiiHandle, text);
  return id == kNoStringId ? 0 : id;
}

void NameDrive(HddSecurityDeviceRecord& drive, const HDD_SECURITY_PROTOCOL& security, UINT32 channel, UINT16 recorded) {
  CHAR16 model[kModelChars + 1];
  if (!GetHddModelName(reinterpret_cast<EFI_HANDLE>(drive.Handle), model)) return;
  drive.ModelNameId = AddEngineString(model);
  CHAR16 name[kNameChars];
  if (security.BusType == kHddBusModelOnly) {
    FormatString(name, kNameChars, u"%s", model);
  } else if (DriveSecurity.AnsweredWhichIde) {
    FormatString(name, kNameChars, u"P%d:%s", channel, model);
  } else {
    PoolPtr<CHAR16> hdd(GetHiiString(kEngineHiiHandleAlias, kHddStringId, nullptr));
    FormatString(name, kNameChars, u"%s%d:%s", hdd ? hdd.Get() : u"HDD", recorded, model);
  }
  drive.DisplayNameId = AddEngineString(name);
}

// A new record for a drive seen for the first time; false to leave it out.
bool RecordDrive(EFI_HANDLE handle, HddSecurityDeviceRecord& drive, UINT16 recorded) {
  void* interface = nullptr;
  if (EFI_ERROR(BootServices().OpenProtocol(handle, &HDD_SECURITY_PROTOCOL_GUID, &interface,
                                            LibraryServices.ImageHandle, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL))) {
    return false;
  }
  auto* security = static_cast<HDD_SECURITY_PROTOCOL*>(interface);
  security->DriveCount = &DriveSecurity.Count;
  security->Drives = reinterpret_cast<void**>(&DriveSecurity.Devices);
  auto* info = HandleProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle, EFI_DISK_INFO_PROTOCOL_GUID);
  if ((security->BusType == kHddBusIde && info == nullptr) || !HoldsPciNode(handle)) return false;
  UINT32 channel = 0;
  UINT32 device = 0;
  if (security->BusType == kHddBusIde && info->WhichIde != nullptr &&
      !EFI_ERROR(info->WhichIde(info, &channel, &device))) {
    DriveSecurity.AnsweredWhichIde = true;
  }
  UINT16 status = 0;
  if (EFI_ERROR(security->GetSecurityStatus(security, &status))) return false;
  drive = {};
  drive.Protocol = reinterpret_cast<UINT64>(security);
  drive.HiiHandle = reinterpret_cast<UINT64>(EngineHiiHandle);
  drive.Handle = reinterpret_cast<UINT64>(handle);
  drive.Locked = (status & kHddSecurityLocked) != 0 ? 1 : 0;
  NameDrive(drive, *security, channel, recorded);
  return true;
}

const HddSecurityDeviceRecord* OldRecordOf(EFI_HANDLE handle) {
  for (UINT16 i = 0; DriveSecurity.Devices != nullptr && i < DriveSecurity.Count; ++i) {
    if (DriveSecurity.Devices[i].Handle == reinterpret_cast<UINT64>(handle)) return &DriveSecurity.Devices[i];
  }
  return nullptr;
}

bool SnapshotStillPresent(std::span<const EFI_HANDLE> handles) {
  const std::span<EFI_HANDLE> snapshot(DriveSecurity.Snapshot,
                                       DriveSecurity.Snapshot ? DriveSecurity.SnapshotCount : 0);
  bool all = true;
  UINTN kept = 0;
  for (EFI_HANDLE handle : snapshot) {
    if (std::ranges::find(handles, handle) == handles.end()) {
      all = false;  // gone: the snapshot forgets it
      continue;
    }
    snapshot[kept++] = handle;
  }
  DriveSecurity.SnapshotCount = kept;
  return all;
}

}  // namespace

UINT16 EnumerateHddSecurityDevices() {
  HandleBuffer found = HandleBuffer::Locate(HDD_SECURITY_PROTOCOL_GUID);
  const std::span<EFI_HANDLE> handles = found.Handles();
  if (DriveSecurity.Devices != nullptr && SnapshotStillPresent(handles) && handles.size() == DriveSecurity.Count) {
    return DriveSecurity.Count;
  }
  PoolPtr<HddSecurityDeviceRecord> records = AllocateZeroed<HddSecurityDeviceRecord>(handles.size());
  PoolPtr<EFI_HANDLE> snapshot = AllocateZeroed<EFI_HANDLE>(handles.size());
  if (!handles.empty() && (!records || !snapshot)) return DriveSecurity.Count;
  UINT16 recorded = 0;
  for (EFI_HANDLE handle : handles) {
    HddSecurityDeviceRecord& drive = records.Get()[recorded];
    if (const HddSecurityDeviceRecord* old = OldRecordOf(handle)) {
      drive = *old;
    } else if (!RecordDrive(handle, drive, recorded)) {
      continue;
    }
    snapshot.Get()[recorded++] = handle;
  }
  ReleaseHddSecurityDevices();
  if (recorded != 0) {
    DriveSecurity.Devices = records.Release();
    DriveSecurity.Snapshot = snapshot.Release();
    DriveSecurity.SnapshotCount = recorded;
  }
  DriveSecurity.Count = recorded;
  return recorded;
}

HddSecurityDeviceRecord* GetHddSecurityDevice(UINT16 index) {
  if (DriveSecurity.Devices == nullptr) EnumerateHddSecurityDevices();
  return DriveSecurity.Devices != nullptr && index < DriveSecurity.Count ? &DriveSecurity.Devices[index] : nullptr;
}

void ReleaseHddSecurityDevices() {
  FreePoolBlock(DriveSecurity.Devices);
  FreePoolBlock(DriveSecurity.Snapshot);
  DriveSecurity.Devices = nullptr;
  DriveSecurity.Snapshot = nullptr;
  DriveSecurity.SnapshotCount = 0;
  DriveSecurity.Count = 0;
}
