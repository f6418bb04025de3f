// The firmware's file systems as the GUI reads them: the volumes with the
// simple file system protocol, listed afresh at every open, the driver's own
// volume among them, and files opened by "fsN:\path" names on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/owned.h"
#include "platform/uefi/simple_file_system.h"

struct FileSystemList {
  HandleBuffer handles;
  std::optional<size_t> own;  // the volume the driver was loaded from
};

FileSystemList ListFileSystems();

// Closes the file it holds.
class OpenVolumeFile {
 public:
  OpenVolumeFile() = default;
  explicit OpenVolumeFile(EFI_FILE_PROTOCOL* file) : file_(file) {}
  OpenVolumeFile(OpenVolumeFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
  OpenVolumeFile& operator=(OpenVolumeFile&& other) noexcept;
  OpenVolumeFile(const OpenVolumeFile&) = delete;
  OpenVolumeFile& operator=(const OpenVolumeFile&) = delete;
  ~OpenVolumeFile() { Close(); }

  EFI_FILE_PROTOCOL* Get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }
  void Close();

 private:
  EFI_FILE_PROTOCOL* file_ = nullptr;
};

struct ParsedVolumePath {
  size_t volume;
  std::u16string_view path;  // from the backslash on
};

// "fsN:\" (either case, N decimal) and at least one character after it.
std::optional<ParsedVolumePath> ParseVolumePath(std::u16string_view name);

// Opens `name` ("fsN:\path") on volume N of `list`.
OpenVolumeFile OpenVolumePath(const FileSystemList& list, std::u16string_view name, UINT64 mode);
// The file's size from its information; none when it cannot be read.
std::optional<UINT64> VolumeFileSize(EFI_FILE_PROTOCOL* file);
