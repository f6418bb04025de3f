// A baseline JPEG as the decoders see it after its markers were read: the
// frame, the tables, the restart interval and the entropy-coded data. Two
// marker readers fill it: ReadJpegMarkers walks the segments of any
// baseline file for the Blt converter, ReadJfifMarkers accepts only JFIF
// files without restart intervals for the kit. Both refuse what the
// decoder cannot decode, so a file they accept decodes or runs out of data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gfx/decode/jpeg_huffman.h"
#include "gfx/decode/span_reader.h"

namespace gfx {

inline constexpr uint32_t kJpegBlockSize = 64;
inline constexpr uint32_t kJpegComponents = 3;  // Y, Cb, Cr; greyscale is not decoded

struct JpegFrame {
  uint16_t width = 0;
  uint16_t height = 0;
  bool subsampled = false;  // luma 2 x 2 against chroma 1 x 1: 16 x 16 pixel MCUs
};

struct JpegTables {
  using Quantisation = std::array<uint8_t, kJpegBlockSize>;  // zigzag order
  std::array<Quantisation, 2> quantisation{};                // luma, chroma
  std::array<HuffmanTable, 2> dc{};                          // luma, chroma
  std::array<HuffmanTable, 2> ac{};
};

struct JpegStream {
  JpegFrame frame;
  JpegTables tables;
  uint16_t restartInterval = 0;  // MCUs between restart markers, 0 for none
  Bytes entropyData;             // from the end of the scan header to the end of the file
};

std::optional<JpegStream> ReadJpegMarkers(Bytes file);
std::optional<JpegStream> ReadJfifMarkers(Bytes file);

// Shared by both readers: a segment body of each kind, and the final check.
namespace jpeg {

struct Segments {
  static constexpr uint32_t kMaxQuantisation = 2;
  static constexpr uint32_t kMaxHuffman = 4;
  std::optional<Bytes> frame;
  std::array<Bytes, kMaxQuantisation> quantisation{};
  std::array<Bytes, kMaxHuffman> huffman{};
  uint32_t quantisationCount = 0;
  uint32_t huffmanCount = 0;
  std::optional<Bytes> entropyData;
  uint16_t restartInterval = 0;

  bool AddQuantisation(Bytes body);
  bool AddHuffman(Bytes body);
  bool SetFrame(Bytes body);
  bool SetScan(Bytes body, Bytes afterHeader);
};

// Frame, exactly two quantisation and four Huffman tables, all that the
// decoder needs present: the stream, or nothing.
std::optional<JpegStream> Assemble(const Segments& segments);

}  // namespace jpeg
}  // namespace gfx
