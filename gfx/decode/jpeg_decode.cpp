/*
 * Turns entropy-coded data into pixels one MCU at a time. DecodeJpegImage steps through the MCU
 * grid, DecodeJpegMcu decodes the luma blocks and then the two chroma blocks, and each block goes
 * through Huffman decoding, dequantisation and the inverse DCT before colours are written. The
 * Decoder carries the bit position and the DC predictors from block to block, so blocks must be
 * decoded in stream order and none can be skipped.
 */
#include "gfx/decode/jpeg_decode.h"

#include <algorithm>

#include "gfx/decode/jpeg_transform.h"

namespace gfx {
namespace {

// Natural (row-major) position of each coefficient of the zigzag order.
constexpr std::array<uint8_t, kJpegBlockSize> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr uint32_t kMaxDcBits = 11;
constexpr uint8_t kEndOfBlock = 0x00;
constexpr uint8_t kSixteenZeros = 0xF0;
constexpr uint32_t kLastCoefficient = 63;
constexpr int64_t kLumaOffset = 128;
// Coefficients of a valid file stay far inside this; corrupt ones are
// clamped so the transform's arithmetic stays exact.
constexpr int64_t kCoefficientLimit = int64_t{1} << 23;

using Block = std::array<int64_t, kJpegBlockSize>;

// The values index Decoder::predictors, so each component keeps its own DC prediction.
enum Component : uint32_t { kLuma, kBlueChroma, kRedChroma };

// Holds a reference to the stream, which must outlive the decoder.
struct Decoder {
  const JpegStream& stream;
  JpegBitReader bits;
  std::array<int32_t, kJpegComponents> predictors{};
};

// T.81's EXTEND: `size` bits as a signed difference.
std::optional<int32_t> ReceiveExtended(JpegBitReader& bits, uint32_t size) {
  auto raw = bits.Bits(size);
  if (!raw) return std::nullopt;
  const auto value = static_cast<int32_t>(*raw);
  // Returns before the shift below, which would be by -1 for a size of 0.
  if (size == 0) return 0;
  // A leading 0 bit marks a negative number. With size 3, raw 5 stays 5, while raw 2 is below 4
  // and becomes 2 - 8 + 1 = -5.
  return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

// Applies the one-dimensional transform to the rows and then to the columns of that result. The
// offset is added in the second pass only, so it enters each sample once.
void Transform(Block& block, int64_t offset) {
  std::array<int64_t, 8> line;
  for (uint32_t row = 0; row < 8; ++row) {
    std::copy_n(block.begin() + row * 8, 8, line.begin());
    InverseDct8x8(line);
    std::copy_n(line.begin(), 8, block.begin() + row * 8);
  }
  for (uint32_t column = 0; column < 8; ++column) {
    for (uint32_t row = 0; row < 8; ++row) line[row] = block[row * 8 + column];
    InverseDct8x8(line);
    for (uint32_t row = 0; row < 8; ++row) block[row * 8 + column] = line[row] + offset;
  }
}

void Put(Block& block, uint32_t zigzagIndex, int64_t value, uint8_t quantiser) {
  // The quantiser is indexed in zigzag order like the value, and only the place in the block is
  // converted to row-major.
  block[kZigzag[zigzagIndex]] = std::clamp(value * quantiser, -kCoefficientLimit, kCoefficientLimit);
}

bool DecodeAcCoefficients(Decoder& decoder, uint32_t table, const JpegTables::Quantisation& quantiser, Block& block) {
  const HuffmanTable& ac = decoder.stream.tables.ac[table];
  for (uint32_t index = 1; index <= kLastCoefficient;) {
    auto symbol = DecodeHuffmanSymbol(ac, decoder.bits);
    if (!symbol) return false;
    if (*symbol == kEndOfBlock) break;
    // The high four bits count the zeros to skip, the low four give the size of the value. At
    // index 1, symbol 0x32 skips three zeros and puts a 2-bit value at index 4.
    const uint32_t run = *symbol >> 4;
    const uint32_t size = *symbol & 0x0F;
    if (*symbol == kSixteenZeros) {
      index += 16;
      // Reaching 64 exactly is allowed: sixteen zeros from index 48 fill the block and end the
      // loop without an end-of-block symbol.
      if (index > kLastCoefficient + 1) return false;
      continue;
    }
    if (size == 0) break;  // other zero-size symbols: read as the end of the block
    index += run;
    if (index > kLastCoefficient) return false;
    auto value = ReceiveExtended(decoder.bits, size);
    if (!value) return false;
    Put(block, index, *value, quantiser[index]);
    ++index;
  }
  return true;
}

bool DecodeJpegBlock(Decoder& decoder, Component component, Block& block) {
  const uint32_t table = component == kLuma ? 0 : 1;
  const JpegTables& tables = decoder.stream.tables;
  const JpegTables::Quantisation& quantiser = tables.quantisation[table];
  // The blocks are reused between MCUs and only coefficients present in the data are written, so
  // the old samples must be cleared.
  block.fill(0);
  auto size = DecodeHuffmanSymbol(tables.dc[table], decoder.bits);
  if (!size || *size > kMaxDcBits) return false;
  auto difference = ReceiveExtended(decoder.bits, *size);
  if (!difference) return false;
  // Wraps rather than overflows on corrupt data; valid data stays small.
  int32_t& predictor = decoder.predictors[component];
  // The stream stores DC as a difference from the previous block of the same component.
  predictor = static_cast<int32_t>(static_cast<uint32_t>(predictor) + static_cast<uint32_t>(*difference));
  Put(block, 0, predictor, quantiser[0]);
  if (!DecodeAcCoefficients(decoder, table, quantiser, block)) return false;
  Transform(block, component == kLuma ? kLumaOffset : 0);
  return true;
}

struct Mcu {
  std::array<Block, 4> luma;  // top-left, top-right, bottom-left, bottom-right
  Block blueChroma;
  Block redChroma;
};

bool DecodeJpegMcu(Decoder& decoder, Mcu& mcu, uint32_t originX, uint32_t originY, const PixelTarget& target) {
  const bool subsampled = decoder.stream.frame.subsampled;
  const uint32_t lumaBlocks = subsampled ? 4 : 1;
  for (uint32_t i = 0; i < lumaBlocks; ++i) {
    if (!DecodeJpegBlock(decoder, kLuma, mcu.luma[i])) return false;
  }
  if (!DecodeJpegBlock(decoder, kBlueChroma, mcu.blueChroma) || !DecodeJpegBlock(decoder, kRedChroma, mcu.redChroma)) {
    return false;
  }
  const uint32_t size = subsampled ? 16 : 8;
  const uint32_t chromaShift = subsampled ? 1 : 0;
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      // Without subsampling x and y stay below 8, so only luma[0], the one block decoded, is read.
      const int64_t luma = mcu.luma[(y / 8) * 2 + x / 8][(y % 8) * 8 + x % 8];
      // With subsampling each chroma sample covers 2 x 2 pixels: x = 5, y = 3 uses chroma column 2
      // of row 1.
      const uint32_t chroma = (y >> chromaShift) * 8 + (x >> chromaShift);
      const uint32_t rgb = YCbCrToRgb(luma, mcu.blueChroma[chroma], mcu.redChroma[chroma]);
      target.Put(originX + x, originY + y, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    }
  }
  return true;
}

}  // namespace

bool DecodeJpegImage(const JpegStream& stream, const PixelTarget& target) {
  Decoder decoder{stream, JpegBitReader(stream.entropyData)};
  const uint32_t mcuSize = stream.frame.subsampled ? 16 : 8;
  // Rounds up to whole MCUs. A width of 100 with 16-pixel MCUs gives 7 columns, and the target
  // drops the 12 surplus pixels.
  const uint32_t columns = (stream.frame.width + mcuSize - 1) / mcuSize;
  const uint32_t rows = (stream.frame.height + mcuSize - 1) / mcuSize;
  Mcu mcu;
  uint64_t decoded = 0;
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t column = 0; column < columns; ++column) {
      if (!DecodeJpegMcu(decoder, mcu, column * mcuSize, row * mcuSize, target)) return false;
      ++decoded;
      // The zero test also guards the modulo. Predictors restart only when a marker is really
      // there; otherwise decoding goes on with the old ones.
      if (stream.restartInterval != 0 && decoded % stream.restartInterval == 0 && decoder.bits.SkipRestartMarker()) {
        decoder.predictors.fill(0);
      }
    }
  }
  return true;
}

bool DecodeJfif(Bytes file, DecodedPicture& picture) {
  auto stream = ReadJfifMarkers(file);
  // The picture is allocated only once the markers are accepted. If the pixel data then fails, the
  // MCUs written so far stay in it for the caller to discard.
  if (!stream || !picture.Allocate(stream->frame.width, stream->frame.height)) return false;
  return DecodeJpegImage(*stream, picture.Target());
}

}  // namespace gfx
