// A file-system volume held in memory: a flat map of paths to contents that
// a test fills, served through the simple file system and file protocols
// with the buffer-size rules of real file systems.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/simple_file_system.h"

class MemoryVolume {
 public:
  MemoryVolume();
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* Protocol() { return &protocol_.protocol; }

  // Paths are absolute ("\dir\name"); adding a file adds its directories.
  void AddFile(const std::u16string& path, std::vector<UINT8> contents);
  void AddDirectory(const std::u16string& path);
  const std::vector<UINT8>* Contents(const std::u16string& path) const;

  UINT64 VolumeSize = 0;
  bool InfoFails = false;
  // Write stores at most this many bytes per call (all when unset).
  std::optional<UINTN> WriteLimit;
  EFI_STATUS WriteStatus = EFI_SUCCESS;
  // Files and directories open now; a test checks that all were closed.
  UINTN OpenCount() const { return open_.size(); }

 private:
  struct Node {
    bool directory = false;
    std::vector<UINT8> contents;
  };
  struct OpenFile {
    EFI_FILE_PROTOCOL protocol;
    MemoryVolume* volume;
    std::u16string path;
    UINT64 position = 0;
  };
  struct VolumeProtocol {
    EFI_SIMPLE_FILE_SYSTEM_PROTOCOL protocol;
    MemoryVolume* volume;
  };

  static EFI_STATUS EFIAPI OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
  static EFI_STATUS EFIAPI Open(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** file, const CHAR16* name, UINT64 mode,
                                UINT64 attributes);
  static EFI_STATUS EFIAPI Close(EFI_FILE_PROTOCOL* self);
  static EFI_STATUS EFIAPI Read(EFI_FILE_PROTOCOL* self, UINTN* size, void* buffer);
  static EFI_STATUS EFIAPI Write(EFI_FILE_PROTOCOL* self, UINTN* size, const void* buffer);
  static EFI_STATUS EFIAPI SetPosition(EFI_FILE_PROTOCOL* self, UINT64 position);
  static EFI_STATUS EFIAPI GetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN* size, void* buffer);
  // Takes a file's new size (a shorter one cuts the file); nothing else.
  static EFI_STATUS EFIAPI SetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, UINTN size, const void* buffer);

  EFI_FILE_PROTOCOL* OpenPath(const std::u16string& path);
  std::vector<UINT8> FileInfo(const std::u16string& path) const;
  std::vector<std::u16string> Children(const std::u16string& directory) const;

  VolumeProtocol protocol_;
  std::map<std::u16string, Node> nodes_;
  std::vector<std::unique_ptr<OpenFile>> open_;
};
