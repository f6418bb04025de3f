// The files that pictures and fonts are read from: the one font carried in
// the driver, as a range of memory, or a file on one of the firmware's file
// systems. "file://" names are looked for on the driver's own volume, then
// as an explicit fsN:\ path, then on every volume; any other name must be
// the embedded font's exactly. Reads are all or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gui/files/volume_files.h"

enum class StreamKind : int32_t { kMemory = 0, kLibrary = 1 };
enum class SeekOrigin : int32_t { kStart = 0, kCurrent = 1, kEnd = 2 };

inline constexpr uint16_t kStreamRead = 1;
inline constexpr uint16_t kStreamWrite = 2;

class StreamFile {
 public:
  StreamFile(std::span<const uint8_t> data, uint16_t mode);
  StreamFile(OpenVolumeFile file, uint32_t size, uint16_t mode);

  // `n` when all `n` bytes were read, else 0 and nothing moved.
  size_t Read(void* buffer, size_t n);
  EFI_STATUS Seek(int64_t offset, SeekOrigin origin);
  uint32_t Size() const { return size_; }
  uint32_t Position() const { return position_; }
  StreamKind Kind() const { return kind_; }
  uint16_t Mode() const { return mode_; }

 private:
  const uint8_t* data_ = nullptr;
  uint32_t position_ = 0;
  uint16_t mode_ = 0;
  uint32_t size_ = 0;
  StreamKind kind_;
  OpenVolumeFile file_;
};

using StreamFilePtr = std::unique_ptr<StreamFile>;

StreamFilePtr OpenFileByUrl(const char* name, uint16_t mode);
// The kit opens for reading whatever it asks for.
StreamFilePtr OpenStreamFile(const char* name, uint16_t mode);
// The whole file in a new block; none when it cannot be read whole or is
// larger than `limit`.
std::optional<std::unique_ptr<uint8_t[]>> ReadWholeStream(StreamFile& file, uint32_t limit);
