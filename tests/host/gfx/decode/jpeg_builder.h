// Builds small baseline JPEG files bit by bit, so that a test can say
// exactly which symbols the entropy-coded data holds. Its tables are
// simple: every quantiser is 1, DC size s has the 4-bit code s, and AC
// symbol rs has the 8-bit code rs.
#pragma once

#include <cstdint>
#include <vector>

namespace jpeg_builder {

using Bytes = std::vector<uint8_t>;

class BitWriter {
 public:
  void Put(uint32_t value, uint32_t count);
  // A DC difference or an AC value in T.81's size-and-bits form.
  void Dc(int32_t difference);
  void Ac(uint32_t run, int32_t value);
  void EndOfBlock() { Put(0x00, 8); }
  void SixteenZeros() { Put(0xF0, 8); }
  // Pads the byte with ones and puts restart marker `n`.
  void Restart(uint32_t n);
  Bytes Finish();

 private:
  void Flush();
  Bytes bytes_;
  uint32_t pending_ = 0;
  uint32_t pendingBits_ = 0;
};

// One block with only a DC difference.
inline void FlatBlock(BitWriter& bits, int32_t difference) {
  bits.Dc(difference);
  bits.EndOfBlock();
}

struct Options {
  uint16_t width = 8;
  uint16_t height = 8;
  uint8_t lumaSampling = 0x11;
  uint8_t components = 3;
  uint8_t frameMarker = 0xC0;
  bool jfifHeader = true;
  bool exifHeader = false;
  uint16_t restartInterval = 0;
  bool tablesInOneSegment = false;
  uint8_t chromaAcId = 0x11;  // class-and-id byte of the fourth Huffman table
  bool endOfImage = true;
};

Bytes Build(const Options& options, const Bytes& entropyData);

}  // namespace jpeg_builder
