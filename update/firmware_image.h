// The walk through a firmware image to the flash driver that it carries:
// firmware volumes in 4 KiB steps, their files, and the sections of a file,
// through compressed, LZMA GUID-defined and nested volume sections. Every
// offset and size is checked against its container; nesting and decoded
// output are bounded. Decoded sections live in the walk's own buffers, so a
// section found inside one stays valid for the walk's life.
#pragma once

#include <expected>
#include <optional>

#include "platform/bytes.h"
#include "platform/owned.h"
#include "platform/uefi/firmware_volume2.h"

inline constexpr EFI_GUID kFlashDriverFileGuid = {
    0x97AF1D95, 0x203C, 0x42DE, {0x8D, 0x6B, 0xD1, 0x3E, 0xB7, 0xE5, 0xA5, 0x5A}};
// GUID-defined sections that we decode ourselves; any other GUID is skipped.
inline constexpr EFI_GUID kLzmaSectionGuid = {
    0xEE4E5898, 0x3914, 0x4259, {0x9D, 0x6E, 0xDC, 0x7B, 0xD7, 0x94, 0x03, 0xCF}};

// How deep sections and volumes may nest, and how much a walk may decode.
inline constexpr UINTN kMaxImageNesting = 8;
inline constexpr UINTN kMaxDecodedBytes = 64u << 20;
// liblzma's memory limit for one LZMA stream's dictionary and state.
inline constexpr UINT64 kLzmaMemoryLimit = 32u << 20;

class ImageWalk {
 public:
  ImageWalk() = default;
  ImageWalk(const ImageWalk&) = delete;
  ImageWalk& operator=(const ImageWalk&) = delete;
  ~ImageWalk();

  // The file with this name: its header and contents, bounded by its size.
  std::expected<ByteSpan, EFI_STATUS> FindFfsFile(ByteSpan area, const EFI_GUID& name, UINTN depth = 0);
  // The first section of `type` among the sections in `area` (of the file
  // `file` in `area` when given), header included.
  std::expected<ByteSpan, EFI_STATUS> FindSection(ByteSpan area, std::optional<EFI_GUID> file, EFI_SECTION_TYPE type,
                                                  UINTN depth = 0);
  // The wanted section inside a compression section's decoded contents.
  // With `inVolume`, sections of `type` are volumes that are searched in
  // turn for that file, and the file is the result.
  std::expected<ByteSpan, EFI_STATUS> DecompressAndFind(ByteSpan section, EFI_SECTION_TYPE type, UINTN depth,
                                                        const EFI_GUID* inVolume = nullptr);

 private:
  std::expected<ByteSpan, EFI_STATUS> FindInVolume(ByteSpan volume, const EFI_GUID& name, UINTN depth);
  std::expected<ByteSpan, EFI_STATUS> FindInSections(ByteSpan sections, EFI_SECTION_TYPE type, UINTN depth,
                                                     const EFI_GUID* inVolume = nullptr);
  std::expected<ByteSpan, EFI_STATUS> FindInGuided(ByteSpan section, EFI_SECTION_TYPE type, UINTN depth,
                                                   const EFI_GUID* inVolume);
  std::expected<ByteSpan, EFI_STATUS> DecodeLzma(ByteSpan stream);
  std::expected<ByteSpan, EFI_STATUS> DecodeStandard(ByteSpan data);
  std::expected<UINT8*, EFI_STATUS> NewOutput(UINT64 size);

  static constexpr UINTN kMaxOutputs = 32;
  PoolPtr<UINT8> outputs_[kMaxOutputs];
  UINTN output_count_ = 0;
  UINTN decoded_bytes_ = 0;
};

// A section's contents after its header (4 bytes, or 8 with an extended size).
std::optional<ByteSpan> SectionBody(ByteSpan section);

// The firmware image in a file: after the capsule header when the file
// starts with one that gives the file's own size, else the whole file.
ByteSpan ImageInFile(ByteSpan file);
