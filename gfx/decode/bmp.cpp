/*
 * Decoding runs in two stages. ReadBmpLayout turns the headers into a BmpLayout and proves that
 * palette and rows lie inside the file; DecodeBmpPixels then walks the stored rows and indexes
 * their bytes with no length checks of its own. DecodeBmp joins the two and allocates the picture
 * between them. The palette in the layout is a view of the file's bytes, so those bytes must
 * outlive it.
 */
#include "gfx/decode/bmp.h"

#include <algorithm>

namespace gfx {
namespace {

// Offsets in the file header and the information header that follows it.
constexpr size_t kPixelOffsetField = 10;
constexpr size_t kInfoHeaderOffset = 14;
constexpr uint32_t kInfoHeaderMinimum = 40;  // older, shorter headers use 16-bit sizes
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kPaletteEntryBytes = 4;

struct InfoHeader {
  uint32_t size;
  int32_t width;
  int32_t height;
  uint16_t bitsPerPixel;
  uint32_t compression;
  uint32_t coloursUsed;
};

// Takes the reader by value, so the caller's position does not move. The calls follow the field
// order on disk; planes is read only to step over it and to catch a short header.
std::optional<InfoHeader> ReadInfoHeader(SpanReader reader) {
  InfoHeader info{};
  auto size = reader.U32Le();
  auto width = reader.U32Le();
  auto height = reader.U32Le();
  auto planes = reader.U16Le();
  auto bits = reader.U16Le();
  auto compression = reader.U32Le();
  if (!size || !width || !height || !planes || !bits || !compression) return std::nullopt;
  if (!reader.Skip(12)) return std::nullopt;  // image size and resolution: not needed
  auto coloursUsed = reader.U32Le();
  if (!coloursUsed) return std::nullopt;
  info.size = *size;
  info.width = static_cast<int32_t>(*width);
  info.height = static_cast<int32_t>(*height);
  info.bitsPerPixel = *bits;
  info.compression = *compression;
  info.coloursUsed = *coloursUsed;
  return info;
}

constexpr bool DepthSupported(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// The palette follows the information header, whatever its version.
std::optional<Bytes> ReadPalette(Bytes file, const InfoHeader& info) {
  // Deeper pixels hold their colour directly. The empty palette means success here, while nullopt
  // would refuse the file.
  if (info.bitsPerPixel > 8) return Bytes{};
  const uint32_t full = uint32_t{1} << info.bitsPerPixel;
  // Zero colours used stands for a full palette, and a count beyond what the depth can index is
  // cut: 300 at 4 bits gives 16 entries, or 64 bytes.
  const uint32_t entries = info.coloursUsed == 0 ? full : std::min(info.coloursUsed, full);
  SpanReader reader(file);
  if (!reader.Seek(kInfoHeaderOffset + uint64_t{info.size})) return std::nullopt;
  return reader.Take(uint64_t{entries} * kPaletteEntryBytes);
}

bool RowsFitFile(Bytes file, const BmpLayout& layout) {
  // The last row counts without its padding, so a file that stops right after its last pixel
  // passes. Ten pixels of 24 bits are stored in 32 bytes, but the last row needs only 30.
  const uint64_t lastRowBytes = (uint64_t{layout.width} * layout.bitsPerPixel + 7) / 8;
  const uint64_t end = layout.pixelOffset + layout.rowBytes * (layout.height - 1) + lastRowBytes;
  return end <= file.size();
}

struct Colour {
  uint8_t blue, green, red;
};

Colour PaletteColour(Bytes palette, uint32_t index) {
  // An index past the palette shows its first entry.
  if (uint64_t{index} * kPaletteEntryBytes >= palette.size()) index = 0;
  if (palette.empty()) return {0, 0, 0};
  const uint8_t* entry = palette.data() + uint64_t{index} * kPaletteEntryBytes;
  return {entry[0], entry[1], entry[2]};
}

Colour PixelColour(Bytes row, const BmpLayout& layout, uint32_t x) {
  switch (layout.bitsPerPixel) {
    case 1:
      // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts it right by 5.
      return PaletteColour(layout.palette, row[x / 8] >> (7 - x % 8) & 1);
    case 4:
      return PaletteColour(layout.palette, x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
    case 8:
      return PaletteColour(layout.palette, row[x]);
    case 24:
      return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
    default:
      // The fourth byte of a 32-bit pixel is ignored, so it never acts as alpha.
      return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  }
}

}  // namespace

std::optional<BmpLayout> ReadBmpLayout(Bytes file) {
  SpanReader reader(file);
  auto b = reader.U8();
  auto m = reader.U8();
  if (!b || !m || *b != 'B' || *m != 'M') return std::nullopt;
  if (!reader.Seek(kPixelOffsetField)) return std::nullopt;
  auto pixelOffset = reader.U32Le();
  if (!pixelOffset || !reader.Seek(kInfoHeaderOffset)) return std::nullopt;
  auto info = ReadInfoHeader(reader);
  if (!info || info->size < kInfoHeaderMinimum || info->compression != kUncompressed) return std::nullopt;
  // A zero height has to be refused before RowsFitFile, which subtracts one from it.
  if (!DepthSupported(info->bitsPerPixel) || info->width <= 0 || info->height == 0) return std::nullopt;

  BmpLayout layout;
  layout.width = static_cast<uint32_t>(info->width);
  layout.topDown = info->height < 0;
  // Widened before negation, because -2147483648 has no positive counterpart in 32 bits.
  const int64_t height = info->height;
  layout.height = static_cast<uint32_t>(layout.topDown ? -height : height);
  if (!PictureSizeAllowed(layout.width, layout.height)) return std::nullopt;
  layout.bitsPerPixel = info->bitsPerPixel;
  layout.pixelOffset = *pixelOffset;
  layout.rowBytes = (uint64_t{layout.width} * layout.bitsPerPixel + 31) / 32 * 4;
  auto palette = ReadPalette(file, *info);
  if (!palette || !RowsFitFile(file, layout)) return std::nullopt;
  layout.palette = *palette;
  return layout;
}

void DecodeBmpPixels(Bytes file, const BmpLayout& layout, const PixelTarget& target) {
  for (uint32_t stored = 0; stored < layout.height; ++stored) {
    const uint32_t y = layout.topDown ? stored : layout.height - 1 - stored;
    // The span runs on to the end of the file, not of the row; x staying below the width keeps
    // PixelColour inside the row.
    const Bytes row = file.subspan(layout.pixelOffset + layout.rowBytes * stored);
    for (uint32_t x = 0; x < layout.width; ++x) {
      const Colour colour = PixelColour(row, layout, x);
      target.Put(x, y, colour.red, colour.green, colour.blue);
    }
  }
}

bool DecodeBmp(Bytes file, DecodedPicture& picture) {
  auto layout = ReadBmpLayout(file);
  if (!layout || !picture.Allocate(layout->width, layout->height)) return false;
  DecodeBmpPixels(file, *layout, picture.Target());
  return true;
}

}  // namespace gfx
