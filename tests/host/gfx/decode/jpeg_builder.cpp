/*
 * Writes JPEG files in two independent steps: BitWriter packs coefficient symbols into
 * entropy-coded bytes, and Build puts headers and tables in front of them. The two share no state
 * but must agree on the codes, since BitWriter writes sizes and run-size symbols as plain 4-bit
 * and 8-bit numbers, and HuffmanTable must describe exactly those codes. A caller writes its
 * blocks in scan order, calls Finish to pad the last byte, then hands the bytes to Build. Build
 * copies them unchecked, which lets a test supply broken data.
 */
#include "tests/host/gfx/decode/jpeg_builder.h"

#include <cstdlib>

namespace jpeg_builder {
namespace {

// Counts the bits of the magnitude: 0 gives 0, while 5 and -5 both give 3.
uint32_t SizeOf(int32_t value) {
  uint32_t size = 0;
  for (uint32_t magnitude = static_cast<uint32_t>(std::abs(value)); magnitude != 0; magnitude >>= 1) ++size;
  return size;
}

// A negative value is stored as value + 2^size - 1, so its first bit is 0: with size 3, 5 is 101
// and -5 is 2, or 010.
uint32_t BitsOf(int32_t value, uint32_t size) {
  return static_cast<uint32_t>(value >= 0 ? value : value + (1 << size) - 1);
}

void Segment(Bytes& file, uint8_t marker, const Bytes& body) {
  file.push_back(0xFF);
  file.push_back(marker);
  // The length is big-endian and counts its own two bytes but not the marker: a 65-byte body gives
  // 67.
  const size_t length = body.size() + 2;
  file.push_back(static_cast<uint8_t>(length >> 8));
  file.push_back(static_cast<uint8_t>(length));
  file.insert(file.end(), body.begin(), body.end());
}

Bytes QuantisationTable(uint8_t id) {
  // One byte for precision and id is followed by 64 quantisers of 1, so coefficients pass through
  // unscaled.
  Bytes table(65, 1);
  table[0] = id;
  return table;
}

// DC: sixteen 4-bit codes; AC: 256 8-bit codes, each code its own symbol.
Bytes HuffmanTable(uint8_t classAndId) {
  const bool dc = classAndId >> 4 == 0;
  // Byte 0 is the class and id, so table[n] is the number of codes that are n bits long.
  Bytes table(17, 0);
  table[0] = classAndId;
  const uint32_t length = dc ? 4 : 8;
  const uint32_t count = dc ? 16 : 256;
  // A count byte holds at most 255: the last AC symbol gets a 9-bit code.
  table[length] = static_cast<uint8_t>(count == 256 ? 255 : count);
  // The 255 codes of 8 bits run from 0x00 to 0xFE and equal their symbols. Symbol 0xFF, run 15
  // with size 15, is the exception, so Ac cannot write it.
  if (count == 256) table[9] = 1;
  for (uint32_t symbol = 0; symbol < count; ++symbol) table.push_back(static_cast<uint8_t>(symbol));
  return table;
}

Bytes Concatenate(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

void BitWriter::Put(uint32_t value, uint32_t count) {
  // Bits go out highest first. A count of 0 writes nothing, which is what a zero difference needs
  // after its size code.
  for (uint32_t i = count; i-- > 0;) {
    pending_ = pending_ << 1 | (value >> i & 1);
    if (++pendingBits_ == 8) Flush();
  }
}

void BitWriter::Flush() {
  bytes_.push_back(static_cast<uint8_t>(pending_));
  // A zero byte is stuffed after a data byte of 0xFF so that a decoder does not take it for a
  // marker.
  if (pending_ == 0xFF) bytes_.push_back(0x00);
  pending_ = 0;
  pendingBits_ = 0;
}

void BitWriter::Dc(int32_t difference) {
  const uint32_t size = SizeOf(difference);
  // The size must fit 4 bits. A difference of 5 is written as 0011 and then 101.
  Put(size, 4);
  Put(BitsOf(difference, size), size);
}

void BitWriter::Ac(uint32_t run, int32_t value) {
  const uint32_t size = SizeOf(value);
  Put(run << 4 | size, 8);
  Put(BitsOf(value, size), size);
}

void BitWriter::Restart(uint32_t n) {
  while (pendingBits_ != 0) Put(1, 1);
  // The marker bypasses Flush, which would stuff a zero after 0xFF. Its number wraps after 7, so n
  // = 8 gives 0xD0 again.
  bytes_.push_back(0xFF);
  bytes_.push_back(static_cast<uint8_t>(0xD0 + n % 8));
}

Bytes BitWriter::Finish() {
  while (pendingBits_ != 0) Put(1, 1);
  return bytes_;
}

Bytes Build(const Options& o, const Bytes& entropyData) {
  Bytes file = {0xFF, 0xD8};
  if (o.jfifHeader) Segment(file, 0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  if (o.exifHeader) Segment(file, 0xE1, {'E', 'x', 'i', 'f', 0, 0});
  const Bytes q0 = QuantisationTable(0);
  const Bytes q1 = QuantisationTable(1);
  const std::vector<Bytes> huffman = {HuffmanTable(0x00), HuffmanTable(0x10), HuffmanTable(0x01),
                                      HuffmanTable(o.chromaAcId)};
  if (o.tablesInOneSegment) {
    Segment(file, 0xDB, Concatenate({q0, q1}));
    Segment(file, 0xC4, Concatenate(huffman));
  } else {
    Segment(file, 0xDB, q0);
    Segment(file, 0xDB, q1);
    for (const Bytes& table : huffman) Segment(file, 0xC4, table);
  }
  // The frame body starts with 8-bit precision, and height comes before width.
  Bytes frame = {8,
                 static_cast<uint8_t>(o.height >> 8),
                 static_cast<uint8_t>(o.height),
                 static_cast<uint8_t>(o.width >> 8),
                 static_cast<uint8_t>(o.width),
                 o.components};
  for (uint8_t c = 0; c < o.components; ++c) {
    // Component ids start at 1. The first component uses quantiser table 0 and the chosen
    // sampling; the others use table 1 and 1 x 1 sampling.
    frame.insert(frame.end(), {static_cast<uint8_t>(c + 1), c == 0 ? o.lumaSampling : uint8_t{0x11},
                               static_cast<uint8_t>(c == 0 ? 0 : 1)});
  }
  Segment(file, o.frameMarker, frame);
  if (o.restartInterval != 0) {
    Segment(file, 0xDD, {static_cast<uint8_t>(o.restartInterval >> 8), static_cast<uint8_t>(o.restartInterval)});
  }
  Bytes scan = {o.components};
  for (uint8_t c = 0; c < o.components; ++c) {
    // The high half of the selector names the DC table and the low half the AC table. Chroma asks
    // for AC table 1, so a chromaAcId other than 0x11 leaves the scan without a table it needs.
    scan.insert(scan.end(), {static_cast<uint8_t>(c + 1), static_cast<uint8_t>(c == 0 ? 0x00 : 0x11)});
  }
  // Coefficients 0 to 63 in one pass, without successive approximation, are what a baseline scan
  // declares.
  scan.insert(scan.end(), {0, 63, 0});
  Segment(file, 0xDA, scan);
  file.insert(file.end(), entropyData.begin(), entropyData.end());
  if (o.endOfImage) file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

}  // namespace jpeg_builder
