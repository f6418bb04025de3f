// Booting a named file from every file system, or a file of every firmware
// volume: the paths of the boot-flow failure and of setup's exit actions.
#include "boot/launch_steps.h"
#include "engine/engine.h"
#include "platform/uefi/firmware_volume2.h"
#include "platform/uefi/simple_file_system.h"

namespace {

constexpr INT32 kCursorExhausted = -1;

EFI_STATUS LaunchPlain(const EFI_DEVICE_PATH_PROTOCOL* path) { return LaunchBootDevicePath(path, nullptr, 0, false); }

// The volume's path with a node naming the file in it.
PoolPtr<EFI_DEVICE_PATH_PROTOCOL> FirmwareFilePath(EFI_HANDLE volume, const EFI_GUID& file) {
  auto* device = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(volume, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (device == nullptr) return {};
  MEDIA_FW_VOL_FILEPATH_DEVICE_PATH node{};
  node.Type = MEDIA_DEVICE_PATH;
  node.SubType = MEDIA_PIWG_FW_FILE_DP;
  node.Length[0] = sizeof(node);
  node.FvFileName = file;
  return PoolPtr<EFI_DEVICE_PATH_PROTOCOL>(
      AppendDevicePathNode(device, reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(&node)));
}

}  // namespace

EFI_DEVICE_PATH_PROTOCOL* GetNextFileSystemFilePath(INT32* cursor, const CHAR16* filePath) {
  if (*cursor < 0) return nullptr;
  HandleBuffer handles = HandleBuffer::Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  const auto list = handles.Handles();
  for (UINTN i = static_cast<UINTN>(*cursor); i < list.size(); ++i) {
    if (EFI_DEVICE_PATH_PROTOCOL* path = FilePathOnHandle(list[i], filePath).Release()) {
      *cursor = static_cast<INT32>(i + 1);
      return path;
    }
  }
  *cursor = kCursorExhausted;
  return nullptr;
}

EFI_STATUS BootFileFromFileSystems(const CHAR16* filePath) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (INT32 cursor = 0;;) {
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path(GetNextFileSystemFilePath(&cursor, filePath));
    if (cursor == kCursorExhausted) return status;
    status = LaunchPlain(path.Get());
    if (!EFI_ERROR(status)) return status;
  }
}

EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID& file) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (UINTN next = 0;;) {
    // Located afresh each time: a started image may add or remove volumes.
    HandleBuffer volumes = HandleBuffer::Locate(EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID);
    const auto list = volumes.Handles();
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path;
    while (next < list.size() && !path) path = FirmwareFilePath(list[next++], file);
    if (!path) return status;
    status = LaunchPlain(path.Get());
    if (!EFI_ERROR(status)) return status;
  }
}
