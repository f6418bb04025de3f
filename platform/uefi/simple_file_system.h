// The simple file system protocol and the file protocol it opens. The boot
// manager finds the handles that carry it; the front end's USB file access
// opens, reads, writes and lists files through it.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID = {
    0x964E5B22, 0x6459, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
inline constexpr EFI_GUID EFI_FILE_INFO_GUID = {
    0x09576E92, 0x6D3F, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
inline constexpr EFI_GUID EFI_FILE_SYSTEM_INFO_GUID = {
    0x09576E93, 0x6D3F, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

inline constexpr UINT64 EFI_FILE_MODE_READ = 0x0000000000000001;
inline constexpr UINT64 EFI_FILE_MODE_WRITE = 0x0000000000000002;
inline constexpr UINT64 EFI_FILE_MODE_CREATE = 0x8000000000000000;
inline constexpr UINT64 EFI_FILE_DIRECTORY = 0x0000000000000010;

struct EFI_FILE_PROTOCOL {
  UINT64 Revision;
  EFI_STATUS(EFIAPI* Open)(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** newHandle, const CHAR16* fileName,
                           UINT64 openMode, UINT64 attributes);
  EFI_STATUS(EFIAPI* Close)(EFI_FILE_PROTOCOL* self);
  EFI_STATUS(EFIAPI* Delete)(EFI_FILE_PROTOCOL* self);
  EFI_STATUS(EFIAPI* Read)(EFI_FILE_PROTOCOL* self, UINTN* bufferSize, void* buffer);
  EFI_STATUS(EFIAPI* Write)(EFI_FILE_PROTOCOL* self, UINTN* bufferSize, const void* buffer);
  EFI_STATUS(EFIAPI* GetPosition)(EFI_FILE_PROTOCOL* self, UINT64* position);
  EFI_STATUS(EFIAPI* SetPosition)(EFI_FILE_PROTOCOL* self, UINT64 position);
  EFI_STATUS(EFIAPI* GetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* informationType, UINTN* bufferSize,
                              void* buffer);
  EFI_STATUS(EFIAPI* SetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* informationType, UINTN bufferSize,
                              const void* buffer);
  EFI_STATUS(EFIAPI* Flush)(EFI_FILE_PROTOCOL* self);
};
static_assert(offsetof(EFI_FILE_PROTOCOL, Flush) == 80);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  UINT64 Revision;
  EFI_STATUS(EFIAPI* OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
};

// The fixed part of a file's information; the NUL-terminated name follows
// and `Size` counts both.
struct EFI_FILE_INFO_HEADER {
  UINT64 Size;
  UINT64 FileSize;
  UINT64 PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  UINT64 Attribute;
};
static_assert(sizeof(EFI_FILE_INFO_HEADER) == 80);

// The fixed part of a volume's information; the NUL-terminated label follows.
struct EFI_FILE_SYSTEM_INFO_HEADER {
  UINT64 Size;
  BOOLEAN ReadOnly;
  UINT8 Pad[7];
  UINT64 VolumeSize;
  UINT64 FreeSpace;
  UINT32 BlockSize;
};
static_assert(offsetof(EFI_FILE_SYSTEM_INFO_HEADER, VolumeSize) == 16);
static_assert(offsetof(EFI_FILE_SYSTEM_INFO_HEADER, BlockSize) == 32);
