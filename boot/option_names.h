// Names of boot devices and options that the boot manager makes itself
// from device paths and drives: the location of a legacy device, the short
// text of a path that the driver-health list shows, and the descriptions of
// hard-drive boot options with the drive's model and port. Every text is a
// new pool string that goes to the caller.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/base.h"

// The Block I/O handle of the whole disk that a partition handle lies on;
// the handle itself when it is no partition.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE blockIoHandle);

// The legacy HDD information: entries of a header and the IDENTIFY data of
// the master and the slave drive of one channel.
inline constexpr UINTN kHddInfoHeaderSize = 21;
inline constexpr UINTN kIdentifyDataSize = 512;
inline constexpr UINTN kHddInfoEntrySize = kHddInfoHeaderSize + 2 * kIdentifyDataSize;

// The location text of the last messaging node of the path that has one;
// NULL when none has. `hddInfo` tells SATA drives from IDE ones for the BBS
// index; an index outside it names no SATA drive.
CHAR16* DevicePathLocationName(ByteSpan path, UINT16 bbsIndex, ByteSpan hddInfo);
CHAR16* GetDevicePathLocationName(EFI_HANDLE device, UINT16 bbsIndex, ByteSpan hddInfo);
// One short text per node, in path order; a text longer than the buffer of
// kShortTextChars characters is cut there. NULL when pool is exhausted.
inline constexpr UINTN kShortTextChars = 512;
CHAR16* DevicePathToShortText(ByteSpan path);

// The model name of the drive under a disk or partition handle, trailing
// blanks removed, in `name` of kModelNameChars characters; its length, 0
// without a name.
inline constexpr UINTN kModelNameChars = 100;
UINTN GetDriveModelName(EFI_HANDLE disk, CHAR16 (&name)[kModelNameChars]);
// The SATA port of the drive counted from 0; kNoSataPort when it has none.
inline constexpr UINT16 kNoSataPort = 255;
UINT16 GetSataPortIndex(EFI_HANDLE disk);
// The option's description with the drive's model and port, or the note
// that the drive is not present; NULL when the description stays.
CHAR16* GetHardDriveOptionName(ByteSpan shortFormPath, const CHAR16* description);
