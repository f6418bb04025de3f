// The board's steps before a system reset and after a save: the extended
// CMOS flag, the drives' software-settings preservation, and the count of
// saves.
#include "boot/board_hooks.h"
#include "platform/board/board_device.h"
#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/owned.h"

namespace {

constexpr UINT16 kExtendedCmosIndexPort = 0x72;
constexpr UINT16 kExtendedCmosDataPort = 0x73;
constexpr UINT8 kResetFlagRegister = 0x84;
constexpr UINT8 kResetFlagBit = 0x02;

constexpr EFI_GUID kUpdateCountGuid = {0x81C76078, 0xBFDE, 0x4368, {0x97, 0x90, 0x57, 0x09, 0x14, 0xC0, 0x1A, 0x65}};
constexpr UINT32 kUpdateCountAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

constexpr UINT16 kDriveNotSetUp = 0xFFFF;
constexpr UINT8 kDriveIsSata = 0x40;
constexpr UINT16 kPreservationSupported = 0x02;
constexpr UINT16 kPreservationDisabled = 0x04;
constexpr UINT8 kSataFeatureDisable = 0x90;
constexpr UINT16 kSoftwareSettingsPreservation = 6;
constexpr UINT8 kAtaSetFeatures = 0xEF;
// A damaged list must not keep the reset waiting for ever.
constexpr UINTN kMaxDrivesPerController = 64;

// A drive whose settings the controller would keep over the reset: the
// firmware sets the drive up again after it, so the drive must forget them.
bool KeepsSoftwareSettings(ByteSpan drive) {
  const auto setUp = ReadAt<UINT16>(drive, kBoardDriveSetupOffset);
  const auto caps = ReadAt<UINT8>(drive, kBoardDriveCapsOffset);
  const auto features = ReadAt<UINT16>(drive, kBoardDriveFeaturesOffset);
  if (!setUp || !caps || !features || *setUp == kDriveNotSetUp || (*caps & kDriveIsSata) == 0) return false;
  return (*features & kPreservationSupported) != 0 && (*features & kPreservationDisabled) == 0;
}

void DisablePreservation(BOARD_DEVICE_PROTOCOL& controller) {
  UINT8 command[kBoardAtaCommandSize] = {};
  command[kBoardAtaFeaturesOffset] = kSataFeatureDisable;
  __builtin_memcpy(command + kBoardAtaCountOffset, &kSoftwareSettingsPreservation, sizeof(UINT16));
  command[kBoardAtaCommandOffset] = kAtaSetFeatures;
  BoardListLink* link = controller.Drives.Next;
  for (UINTN n = 0; link != nullptr && link != &controller.Drives && n < kMaxDrivesPerController; ++n) {
    UINT8* drive = reinterpret_cast<UINT8*>(link) - kBoardDriveLinkOffset;
    if (KeepsSoftwareSettings(ByteSpan(drive, kBoardDriveRecordSize))) {
      IgnoreStatus(controller.SendAtaCommand(&controller, drive, command));
    }
    link = link->Next;
  }
}

}  // namespace

void ClearExtendedCmosFlag() {
  IoWrite8(kExtendedCmosIndexPort, kResetFlagRegister);
  const UINT8 flags = IoRead8(kExtendedCmosDataPort);
  IoWrite8(kExtendedCmosDataPort, static_cast<UINT8>(flags & ~kResetFlagBit));
}

void SendAtaSetFeaturesBeforeReset() {
  HandleBuffer handles = HandleBuffer::Locate(BOARD_DEVICE_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    if (auto* controller = HandleProtocolOn<BOARD_DEVICE_PROTOCOL>(handle, BOARD_DEVICE_PROTOCOL_GUID)) {
      DisablePreservation(*controller);
    }
  }
}

void IncrementUpdateCount() {
  UINT32 count = 0;
  UINTN size = sizeof(count);
  if (EFI_ERROR(RuntimeServices().GetVariable(u"SetUpdateCountVar", &kUpdateCountGuid, nullptr, &size, &count)) ||
      size != sizeof(count)) {
    count = 0;
  }
  ++count;
  IgnoreStatus(RuntimeServices().SetVariable(u"SetUpdateCountVar", &kUpdateCountGuid, kUpdateCountAttributes,
                                             sizeof(count), &count));
}
