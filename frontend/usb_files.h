// The front end's view of the machine's file-system volumes: one global list
// of every volume with the simple file system protocol, which of them sit on
// USB, their display names, and the few file operations that the screenshot
// writer, the settings profiles and the update tool use. Paths have the form
// fsN:\path, N being the volume's position in the list.
#pragma once

#include <span>

#include "platform/uefi/simple_file_system.h"

struct VolumeList {
  UINT64 VolumeCount;
  UINT64 UsbVolumeCount;
  UINT64* UsbToVolume;       // [UsbVolumeCount] volume number of the n-th USB volume
  UINT8* UsbFlags;           // [VolumeCount] 1 for a USB volume
  EFI_HANDLE* Handles;       // [VolumeCount] in the order the handle lookup gave them
  CHAR16** Names;            // [VolumeCount] "fsN:\"
  CHAR16** SizedNames;       // [VolumeCount] "fsN:\ [S MB]", or "fsN:\" without volume information
  CHAR16** UsbNames;         // [UsbVolumeCount] "fsN:\", the path to open files through
  CHAR16** UsbDisplayNames;  // [UsbVolumeCount] "fsU:\ [USB S MB]", U counting USB volumes from 0
};

// The one list, owned here: BuildVolumeList fills it, FreeVolumeList empties it.
extern constinit VolumeList Volumes;

// What ListDirectory returns; the caller frees it with FreeDirectoryListing.
struct DirectoryListing {
  UINT64 EntryCount;
  CHAR16** Names;
  UINT8* DirectoryFlags;
  UINT64* FileSizes;  // valid for files only
  EFI_TIME* ModificationTimes;
};

[[nodiscard]] EFI_STATUS BuildVolumeList();
EFI_STATUS FreeVolumeList();
// 1 when the list was filled, 0 when no volume exists or pool ran out.
UINTN EnumerateVolumes(VolumeList& list);
void ReleaseVolumeList(VolumeList& list);

// True when a device path names a USB volume: a USB node (behind any number
// of hubs) and no other messaging node before it, and no CD-ROM after it.
bool IsUsbVolumePath(std::span<const UINT8> devicePath);

// An open file of volume N of `list`, or NULL. The caller closes it.
EFI_FILE_PROTOCOL* OpenVolumeFile(const VolumeList& list, const CHAR16* path, UINT64 mode);

// Reads the whole file into a new pool block that goes to the caller.
// Returns the byte count, also stored in `*size`; 0 on any failure.
inline constexpr UINTN kDefaultFileInfoSize = 288;
UINTN ReadWholeFile(EFI_FILE_PROTOCOL* file, void** buffer, UINTN* size, UINTN infoSize);

// Writes `size` bytes from offset 0. Returns `size` when every byte was
// written, else 0 (and `*written` says how many were); a missing buffer or
// out pointer gives EFI_INVALID_PARAMETER's value.
UINTN WriteFileBuffer(EFI_FILE_PROTOCOL* file, const void* buffer, UINTN* written, UINTN size);

// Lists the directory at `path`: every directory but ".", and the files
// whose names contain one of the two extensions. NULL when the list is empty
// or the directory cannot be opened.
DirectoryListing* ListDirectory(const VolumeList& list, const CHAR16* path, const CHAR16* extension,
                                const CHAR16* otherExtension, UINTN extensionCount);
void FreeDirectoryListing(DirectoryListing* listing);

// The volume number of a path "fsN:..."; all ones for an overflow.
UINT64 ParseVolumeNumber(const CHAR16* path);
// Removes a leading and a trailing run of `character` from `text` in place.
void TrimCharacter(CHAR16* text, CHAR16 character);
