// The Legacy BIOS protocol of the compatibility support: its BBS table of
// legacy boot devices and the legacy boot itself. Only the two members used
// here are typed. A BBS table entry is 69 packed bytes; it is read and
// written at the offsets below, never through a cast.
#pragma once

#include "platform/uefi/device_path.h"

inline constexpr EFI_GUID EFI_LEGACY_BIOS_PROTOCOL_GUID = {
    0xDB9A1E3D, 0x45CB, 0x4ABB, {0x85, 0x3B, 0xE5, 0x38, 0x7F, 0xDB, 0x2E, 0x2D}};

struct EFI_LEGACY_BIOS_PROTOCOL {
  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  EFI_STATUS(EFIAPI* LegacyBoot)(EFI_LEGACY_BIOS_PROTOCOL* self, EFI_DEVICE_PATH_PROTOCOL* bootOption,
                                 UINT32 loadOptionsSize, void* loadOptions);
  void* UpdateKeyboardLedStatus;
  // `hddInfo` and `bbsTable` point into the compatibility code's memory.
  EFI_STATUS(EFIAPI* GetBbsInfo)(EFI_LEGACY_BIOS_PROTOCOL* self, UINT16* hddCount, void** hddInfo, UINT16* bbsCount,
                                 UINT8** bbsTable);
  void* ShadowAllLegacyOproms;
  void* PrepareToBootEfi;
  void* GetLegacyRegion;
  void* CopyLegacyRegion;
  void* BootUnconventionalDevice;
};

inline constexpr UINTN kBbsEntrySize = 69;
inline constexpr UINTN kBbsPriorityOffset = 0;       // UINT16
inline constexpr UINTN kBbsBusOffset = 2;            // UINT32
inline constexpr UINTN kBbsDeviceOffset = 6;         // UINT32
inline constexpr UINTN kBbsFunctionOffset = 10;      // UINT32
inline constexpr UINTN kBbsDeviceTypeOffset = 20;    // UINT16
inline constexpr UINTN kBbsDescOffsetOffset = 28;    // UINT16
inline constexpr UINTN kBbsDescSegmentOffset = 30;   // UINT16
inline constexpr UINTN kBbsDriveNumberOffset = 52;   // UINT8
inline constexpr UINTN kBbsDeviceHandleOffset = 61;  // UINT64, the EFI handle of the device

// BBS priorities with a meaning of their own; 0, 1, 2 ... order the boot.
inline constexpr UINT16 kBbsDoNotBoot = 0xFFFC;
inline constexpr UINT16 kBbsLowestPriority = 0xFFFD;
inline constexpr UINT16 kBbsUnprioritized = 0xFFFE;
inline constexpr UINT16 kBbsIgnoreEntry = 0xFFFF;

// A BBS device path node: type, subtype, length, UINT16 device type,
// UINT16 status flags, then an ASCII description.
inline constexpr UINTN kBbsNodeDeviceTypeOffset = 4;
