// Firmware volumes, their files and the sections of a file.
#include "update/firmware_image.h"

#include <lzma.h>

#include "platform/uefi/decompress.h"

namespace {

constexpr UINTN kVolumeScanStep = 0x1000;
constexpr UINTN kVolumeLengthOffset = 32;
constexpr UINTN kVolumeSignatureOffset = 40;
constexpr UINT32 kVolumeSignature = 0x4856465F;  // "_FVH"
constexpr UINTN kVolumeHeaderLengthOffset = 48;
constexpr UINTN kExtHeaderOffsetOffset = 52;
constexpr UINTN kExtHeaderSizeOffset = 16;
// The only volume header layout that images for this board carry.
constexpr UINT16 kVolumeHeaderLength = 72;

constexpr UINTN kFileTypeOffset = 18;
constexpr UINTN kFileAttributesOffset = 19;
constexpr UINTN kFileSizeOffset = 20;
constexpr UINTN kFileStateOffset = 23;
constexpr UINTN kFileHeaderSize = 24;
constexpr UINTN kLargeFileHeaderSize = 32;
constexpr UINTN kLargeFileSizeOffset = 24;
constexpr UINT8 kLargeFileAttribute = 0x01;
constexpr UINT8 kFreeSpaceState = 0xFF;
constexpr EFI_FV_FILETYPE kRawFile = 0x01;
constexpr EFI_FV_FILETYPE kVolumeImageFile = 0x0B;
constexpr EFI_FV_FILETYPE kPadFile = 0xF0;

constexpr UINT32 kExtendedSectionSize = 0xFFFFFF;
constexpr UINTN kSectionHeaderSize = 4;
constexpr UINTN kExtendedSectionHeaderSize = 8;
constexpr UINTN kGuidedDataOffsetAfterGuid = 16;
constexpr UINTN kCompressionTypeAfterHeader = 4;
constexpr UINTN kCompressionDataAfterHeader = 5;
constexpr UINT8 kNotCompressed = 0;
constexpr UINT8 kStandardCompression = 1;
// Five property bytes and a 64-bit uncompressed size.
constexpr UINTN kLzmaAloneHeaderSize = 13;
constexpr UINTN kLzmaSizeOffset = 5;

constexpr UINTN AlignUp(UINTN value, UINTN alignment) { return (value + alignment - 1) & ~(alignment - 1); }

UINT32 Read24(ByteSpan bytes, UINTN offset) {
  return ReadAt<UINT8>(bytes, offset).value_or(0) | ReadAt<UINT8>(bytes, offset + 1).value_or(0) << 8 |
         ReadAt<UINT8>(bytes, offset + 2).value_or(0) << 16;
}

struct SectionHeader {
  UINTN size;
  UINTN headerSize;
  EFI_SECTION_TYPE type;
};

// The header of the section at the start of `bytes`, checked against them.
std::optional<SectionHeader> ReadSectionHeader(ByteSpan bytes) {
  if (bytes.size() < kSectionHeaderSize) return std::nullopt;
  SectionHeader header{Read24(bytes, 0), kSectionHeaderSize, bytes[3]};
  if (header.size == kExtendedSectionSize) {
    const std::optional<UINT32> extended = ReadAt<UINT32>(bytes, kSectionHeaderSize);
    if (!extended) return std::nullopt;
    header = {*extended, kExtendedSectionHeaderSize, header.type};
  }
  if (header.size < header.headerSize || header.size > bytes.size()) return std::nullopt;
  return header;
}

struct FileHeader {
  UINTN size;
  UINTN headerSize;
  EFI_FV_FILETYPE type;
  bool large;
};

std::optional<FileHeader> ReadFileHeader(ByteSpan bytes) {
  if (bytes.size() < kFileHeaderSize) return std::nullopt;
  const bool large = (bytes[kFileAttributesOffset] & kLargeFileAttribute) != 0;
  FileHeader header{Read24(bytes, kFileSizeOffset), kFileHeaderSize, bytes[kFileTypeOffset], large};
  if (large) {
    const std::optional<UINT32> extended = ReadAt<UINT32>(bytes, kLargeFileSizeOffset);
    if (!extended) return std::nullopt;
    header.size = *extended;
    header.headerSize = kLargeFileHeaderSize;
  }
  if (header.size < header.headerSize || header.size > bytes.size()) return std::nullopt;
  return header;
}

// Where the first file of a volume begins, or nothing when the header is
// not one we accept or points outside the volume.
std::optional<UINTN> FirstFileOffset(ByteSpan volume) {
  if (ReadAt<UINT16>(volume, kVolumeHeaderLengthOffset) != kVolumeHeaderLength) return std::nullopt;
  const UINT16 extOffset = ReadAt<UINT16>(volume, kExtHeaderOffsetOffset).value_or(0);
  if (extOffset == 0) return kVolumeHeaderLength;
  const std::optional<UINT32> extSize = ReadAt<UINT32>(volume, extOffset + kExtHeaderSizeOffset);
  if (!extSize || extOffset < kVolumeHeaderLength || *extSize > volume.size() - extOffset) return std::nullopt;
  return AlignUp(extOffset + *extSize, 8);
}

std::unexpected<EFI_STATUS> Fail(EFI_STATUS status) { return std::unexpected(status); }

}  // namespace

std::optional<ByteSpan> SectionBody(ByteSpan section) {
  const std::optional<SectionHeader> header = ReadSectionHeader(section);
  if (!header) return std::nullopt;
  return section.subspan(header->headerSize, header->size - header->headerSize);
}

ImageWalk::~ImageWalk() = default;

std::expected<ByteSpan, EFI_STATUS> ImageWalk::FindFfsFile(ByteSpan area, const EFI_GUID& name, UINTN depth) {
  if (depth > kMaxImageNesting) return Fail(EFI_VOLUME_CORRUPTED);
  UINTN offset = 0;
  while (offset < area.size() && area.size() - offset > kVolumeHeaderLength) {
    const ByteSpan rest = area.subspan(offset);
    const std::optional<UINT64> length = ReadAt<UINT64>(rest, kVolumeLengthOffset);
    const bool volume = ReadAt<UINT32>(rest, kVolumeSignatureOffset) == kVolumeSignature && length &&
                        *length > kVolumeHeaderLength && *length <= rest.size();
    if (!volume) {
      offset += kVolumeScanStep;
      continue;
    }
    auto found = FindInVolume(rest.first(static_cast<UINTN>(*length)), name, depth);
    if (found || found.error() != EFI_NOT_FOUND) return found;
    offset += static_cast<UINTN>(*length);
  }
  return Fail(EFI_NOT_FOUND);
}

std::expected<ByteSpan, EFI_STATUS> ImageWalk::FindInVolume(ByteSpan volume, const EFI_GUID& name, UINTN depth) {
  const std::optional<UINTN> first = FirstFileOffset(volume);
  if (!first) return Fail(EFI_NOT_FOUND);
  for (UINTN at = *first; at < volume.size() && volume.size() - at >= kFileHeaderSize;) {
    const ByteSpan rest = volume.subspan(at);
    if (rest[kFileStateOffset] == kFreeSpaceState) break;
    const std::optional<FileHeader> file = ReadFileHeader(rest);
    if (!file) return Fail(EFI_VOLUME_CORRUPTED);
    if (ReadAt<EFI_GUID>(rest, 0) == name) return rest.first(file->size);
    if (file->type == kVolumeImageFile && !file->large) {
      // A file may hold several volumes (one compressed section often
      // carries the early and the main volume): each is searched.
      const ByteSpan body = rest.subspan(kFileHeaderSize, file->size - kFileHeaderSize);
      auto found = FindInSections(body, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, depth + 1, &name);
      if (found || found.error() != EFI_NOT_FOUND) return found;
    }
    at += AlignUp(file->size, 8);
  }
  return Fail(EFI_NOT_FOUND);
}

std::expected<ByteSpan, EFI_STATUS> ImageWalk::FindSection(ByteSpan area, std::optional<EFI_GUID> file,
                                                           EFI_SECTION_TYPE type, UINTN depth) {
  if (!file) return FindInSections(area, type, depth);
  auto found = FindFfsFile(area, *file, depth);
  if (!found) return found;
  const std::optional<FileHeader> header = ReadFileHeader(*found);
  // Sections are looked for only in ordinary files.
  if (header->large || header->type == kRawFile || header->type == kPadFile) return Fail(EFI_NOT_FOUND);
  return FindInSections(found->subspan(kFileHeaderSize), type, depth);
}

std::expected<ByteSpan, EFI_STATUS> ImageWalk::FindInSections(ByteSpan sections, EFI_SECTION_TYPE type, UINTN depth,
                                                              const EFI_GUID* inVolume) {
  if (depth > kMaxImageNesting) return Fail(EFI_VOLUME_CORRUPTED);
  for (UINTN at = 0; sections.size() - at >= kSectionHeaderSize;) {
    const ByteSpan rest = sections.subspan(at);
    if (ReadAt<UINT32>(rest, 0) == ~UINT32{0}) break;
    const std::optional<SectionHeader> header = ReadSectionHeader(rest);
    if (!header) return Fail(EFI_VOLUME_CORRUPTED);
    const ByteSpan section = rest.first(header->size);
    if (header->type == type) {
      if (inVolume == nullptr) return section;
      auto found = FindFfsFile(SectionBody(section).value(), *inVolume, depth + 1);
      if (found || found.error() != EFI_NOT_FOUND) return found;
    } else if (header->type == EFI_SECTION_GUID_DEFINED) {
      auto found = FindInGuided(section, type, depth + 1, inVolume);
      if (found || found.error() != EFI_NOT_FOUND) return found;
    } else if (header->type == EFI_SECTION_COMPRESSION) {
      auto found = DecompressAndFind(section, type, depth + 1, inVolume);
      if (found) return found;
    }
    at += AlignUp(header->size, 4);
    if (at > sections.size()) break;
  }
  return Fail(EFI_NOT_FOUND);
}

std::expected<ByteSpan, EFI_STATUS> ImageWalk::FindInGuided(ByteSpan section, EFI_SECTION_TYPE type, UINTN depth,
                                                            const EFI_GUID* inVolume) {
  const SectionHeader header = ReadSectionHeader(section).value();
  const std::optional<EFI_GUID> guid = ReadAt<EFI_GUID>(section, header.headerSize);
  const std::optional<UINT16> dataOffset = ReadAt<UINT16>(section, header.headerSize + kGuidedDataOffsetAfterGuid);
  // Other GUIDs name extraction services that we do not trust with image bytes.
  if (!guid || *guid != kLzmaSectionGuid) return Fail(EFI_NOT_FOUND);
  if (!dataOffset || *dataOffset < header.headerSize || *dataOffset > section.size()) {
    return Fail(EFI_VOLUME_CORRUPTED);
  }
  auto decoded = DecodeLzma(section.subspan(*dataOffset));
  if (!decoded) return decoded;
  return FindInSections(*decoded, type, depth, inVolume);
}

std::expected<ByteSpan, EFI_STATUS> ImageWalk::DecompressAndFind(ByteSpan section, EFI_SECTION_TYPE type, UINTN depth,
                                                                 const EFI_GUID* inVolume) {
  const std::optional<SectionHeader> header = ReadSectionHeader(section);
  if (!header) return Fail(EFI_VOLUME_CORRUPTED);
  const UINTN dataStart = header->headerSize + kCompressionDataAfterHeader;
  if (section.size() < dataStart) return Fail(EFI_VOLUME_CORRUPTED);
  const UINT8 compression = section[header->headerSize + kCompressionTypeAfterHeader];
  const ByteSpan data = section.subspan(dataStart, header->size - dataStart);
  if (compression == kNotCompressed) return FindInSections(data, type, depth, inVolume);
  auto decoded = compression == kStandardCompression ? DecodeStandard(data) : DecodeLzma(data);
  if (!decoded) return decoded;
  return FindInSections(*decoded, type, depth, inVolume);
}

std::expected<UINT8*, EFI_STATUS> ImageWalk::NewOutput(UINT64 size) {
  if (output_count_ == kMaxOutputs || size == 0 || size > kMaxDecodedBytes - decoded_bytes_) {
    return Fail(EFI_OUT_OF_RESOURCES);
  }
  auto* block = static_cast<UINT8*>(AllocatePoolBlock(static_cast<UINTN>(size)));
  if (block == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
  outputs_[output_count_++].Reset(block);
  decoded_bytes_ += static_cast<UINTN>(size);
  return block;
}

std::expected<ByteSpan, EFI_STATUS> ImageWalk::DecodeLzma(ByteSpan stream) {
  if (stream.size() <= kLzmaAloneHeaderSize) return Fail(EFI_INVALID_PARAMETER);
  const UINT32 size = static_cast<UINT32>(ReadAt<UINT64>(stream, kLzmaSizeOffset).value());
  auto output = NewOutput(size);
  if (!output) return Fail(output.error());
  lzma_stream decoder = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&decoder, kLzmaMemoryLimit) != LZMA_OK) return Fail(EFI_OUT_OF_RESOURCES);
  decoder.next_in = stream.data();
  decoder.avail_in = stream.size();
  decoder.next_out = *output;
  decoder.avail_out = size;
  const lzma_ret result = lzma_code(&decoder, LZMA_FINISH);
  const UINT64 produced = decoder.total_out;
  lzma_end(&decoder);
  if ((result != LZMA_STREAM_END && result != LZMA_OK) || produced != size) return Fail(EFI_VOLUME_CORRUPTED);
  return ByteSpan(*output, size);
}

std::expected<ByteSpan, EFI_STATUS> ImageWalk::DecodeStandard(ByteSpan data) {
  auto* decompress = LocateProtocolInterface<EFI_DECOMPRESS_PROTOCOL>(EFI_DECOMPRESS_PROTOCOL_GUID);
  if (decompress == nullptr) return Fail(EFI_NOT_FOUND);
  if (data.size() > ~UINT32{0}) return Fail(EFI_VOLUME_CORRUPTED);
  const auto length = static_cast<UINT32>(data.size());
  UINT32 outputSize = 0;
  UINT32 scratchSize = 0;
  EFI_STATUS status = decompress->GetInfo(decompress, data.data(), length, &outputSize, &scratchSize);
  if (EFI_ERROR(status)) return Fail(status);
  if (scratchSize > kMaxDecodedBytes) return Fail(EFI_OUT_OF_RESOURCES);
  auto output = NewOutput(outputSize);
  if (!output) return Fail(output.error());
  PoolPtr<UINT8> scratch(static_cast<UINT8*>(AllocatePoolBlock(scratchSize == 0 ? 1 : scratchSize)));
  if (!scratch) return Fail(EFI_OUT_OF_RESOURCES);
  status = decompress->Decompress(decompress, data.data(), length, *output, outputSize, scratch.Get(), scratchSize);
  if (EFI_ERROR(status)) return Fail(status);
  return ByteSpan(*output, outputSize);
}
