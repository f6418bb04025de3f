// The boot launch: every boot attempt ends in LaunchBootDevicePath. The POST
// flow boots "BootNext" and the "BootOrder" entries by number, the boot menu
// and the front end a boot-list entry, and the failure paths the default
// removable-media file or a firmware-volume file. Each returns the status of
// the load, start or legacy boot; the caller decides whether to go on.
#pragma once

#include <optional>

#include "boot/bootoptions.h"
#include "platform/uefi/device_path.h"

// The system's own moments around a boot, announced by installing and at
// once uninstalling a NULL interface under the GUID.
inline constexpr EFI_GUID kBeforeBootEventGuid = {
    0x3677770F, 0xEFB2, 0x43B2, {0xB8, 0xAE, 0xB3, 0x02, 0xE9, 0x60, 0x48, 0x82}};
inline constexpr EFI_GUID kAfterBootEventGuid = {
    0x8C12A959, 0x70BC, 0x4362, {0xB4, 0x37, 0xB8, 0x05, 0x14, 0xA1, 0x91, 0x6E}};
// Installed for the whole of a boot-list attempt.
inline constexpr EFI_GUID kBootAttemptMarkerGuid = {
    0xC8AC3A9A, 0x3AEA, 0x4526, {0xA2, 0xA3, 0xB5, 0x7E, 0x7F, 0x68, 0xC3, 0x7E}};
// The platform's protocol that takes a boot over in the hand-off flow.
inline constexpr EFI_GUID kBootFlowHandoffProtocolGuid = {
    0x30CB7768, 0xECDE, 0x445A, {0xBA, 0xAC, 0x66, 0x54, 0x45, 0x09, 0x55, 0x22}};
struct BootFlowHandoffProtocol {
  EFI_STATUS(EFIAPI* Boot)();
};

// Status codes of the launch.
inline constexpr UINT32 kStatusCodeProgress = 0x00000001;
inline constexpr UINT32 kStatusCodeError = 0x00000002;
inline constexpr UINT32 kStatusCodeErrorMajor = 0x80000000;
inline constexpr UINT32 kReadyToBootCode = 0x03051001;
inline constexpr UINT32 kBootOptionLoadErrorCode = 0x03051002;
inline constexpr UINT32 kBootOptionFailedCode = 0x03051003;

// The removable-media file that a bare device or partition boots.
inline constexpr CHAR16 kDefaultBootFileName[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// Boots one device path with its load options. `reportErrors` reports a
// failed load or start as a status code.
EFI_STATUS LaunchBootDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path, const void* loadOptions, UINT32 loadOptionsSize,
                                bool reportErrors);

// Boots a boot option by number, with "BootCurrent" set for the attempt.
// `orderEntries` is the rest of "BootOrder" from this entry on, or NULL.
// EFI_NOT_FOUND when no boot option has the number.
EFI_STATUS BootOptionByNumber(UINT16 number, const UINT16* orderEntries, UINTN entryCount);

// Boots an entry of the boot list. EFI_NOT_FOUND without boot options,
// EFI_OUT_OF_RESOURCES past the list, EFI_UNSUPPORTED when the legacy
// priorities cannot be set.
EFI_STATUS BootListEntryByIndex(UINT16 index, bool unused);

// Boots the file on each file system in turn until one starts; the last
// status, or EFI_UNSUPPORTED when no file system could be tried.
EFI_STATUS BootFileFromFileSystems(const CHAR16* filePath);
// The same with a file of each firmware volume.
EFI_STATUS BootFirmwareVolumeFile(const EFI_GUID& file);
// The file's path on the next file system from `*cursor` on; the cursor then
// points behind it, or is -1 (and the result NULL) when none is left.
EFI_DEVICE_PATH_PROTOCOL* GetNextFileSystemFilePath(INT32* cursor, const CHAR16* filePath);

// The partition that a short-form hard-drive path names, as its full path
// followed by the rest of the short-form path; NULL when no partition
// matches. A new pool path.
EFI_DEVICE_PATH_PROTOCOL* ExpandHardDriveShortFormPath(const EFI_DEVICE_PATH_PROTOCOL* path);
// Whether a hard-drive node of a partition names the same partition as a
// short-form node: number, signature type and signature (pure).
bool HardDriveNodesMatch(ByteSpan partitionNode, ByteSpan shortFormNode);

// The file-system handle of the USB device that a USB class or WWID path
// names and whose default boot file loads; NULL for other paths.
EFI_HANDLE FindUsbDefaultBootHandle(const EFI_DEVICE_PATH_PROTOCOL* path);

// Restores the console when a started image starts a shell.
void RegisterShellStartNotify();
void CloseShellStartNotify();

// The path bytes of a firmware path, bounded; empty when malformed.
ByteSpan DevicePathSpan(const EFI_DEVICE_PATH_PROTOCOL* path);
