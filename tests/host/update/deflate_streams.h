// Shared tools of the DEFLATE tests: zlib as the reference encoder and
// decoder, a bit writer for streams that zlib would never produce, and the
// sample inputs the round trips use.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "update/inflate.h"

using Bytes = std::vector<UINT8>;

inline constexpr int kRawWindowBits = -15;

// Compresses with zlib into a raw stream; with `flushEvery` the input goes in
// chunks of that size, each ended by a sync flush, which gives many blocks
// and empty stored blocks between them.
inline Bytes ZlibDeflate(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY, size_t flushEvery = 0) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, kRawWindowBits, 9, strategy) != Z_OK) return {};
  Bytes out(deflateBound(&stream, data.size()) + 64 * (data.size() / (flushEvery ? flushEvery : 1) + 1));
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  size_t offset = 0;
  int result = Z_OK;
  do {
    const size_t chunk = flushEvery ? std::min(flushEvery, data.size() - offset) : data.size() - offset;
    stream.next_in = const_cast<Bytef*>(data.data() + offset);
    stream.avail_in = static_cast<uInt>(chunk);
    offset += chunk;
    const bool last = offset == data.size();
    result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
  } while (result == Z_OK);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : Bytes{};
}

// zlib's reading of a raw stream: the output when it reaches the stream's end.
inline std::optional<Bytes> ZlibInflate(const Bytes& stream, size_t capacity = 1 << 20) {
  z_stream z{};
  if (inflateInit2(&z, kRawWindowBits) != Z_OK) return std::nullopt;
  Bytes out(capacity);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// Writes a stream bit by bit: header fields least significant bit first,
// Huffman codes most significant bit first, as the format packs them.
class BitWriter {
 public:
  BitWriter& Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Put((value >> i) & 1);
    return *this;
  }
  BitWriter& Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1);
    return *this;
  }
  BitWriter& AlignedBytes(const Bytes& bytes) {
    used_ = 0;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // A symbol of the fixed literal/length code.
  BitWriter& FixedLiteral(uint32_t symbol) {
    if (symbol < 144) return Code(0x30 + symbol, 8);
    if (symbol < 256) return Code(0x190 + symbol - 144, 9);
    if (symbol < 280) return Code(symbol - 256, 7);
    return Code(0xC0 + symbol - 280, 8);
  }
  BitWriter& FixedDistance(uint32_t symbol) { return Code(symbol, 5); }
  Bytes Finish() const { return bytes_; }

 private:
  void Put(uint32_t bit) {
    if (used_ == 0) bytes_.push_back(0);
    bytes_.back() |= static_cast<UINT8>(bit << used_);
    used_ = (used_ + 1) % 8;
  }
  Bytes bytes_;
  int used_ = 0;
};

inline Bytes Pseudorandom(size_t size, uint32_t seed) {
  Bytes out(size);
  for (auto& byte : out) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<UINT8>(seed >> 23);
  }
  return out;
}

inline Bytes TextLike(size_t size) {
  static const std::string kWords[] = {"setup ",    "boot ",   "option ", "variable ",
                                       "firmware ", "volume ", "\r\n",    "0x1F "};
  Bytes out;
  uint32_t seed = 7;
  while (out.size() < size) {
    seed = seed * 1103515245u + 12345u;
    const std::string& word = kWords[(seed >> 16) % std::size(kWords)];
    out.insert(out.end(), word.begin(), word.end());
  }
  out.resize(size);
  return out;
}

struct InflateOutcome {
  InflateResult result;
  Bytes output;
  UINT64 inputUsed;
};

// Runs our decoder with the given capacity; output keeps only the bytes produced.
inline InflateOutcome RunInflate(const Bytes& stream, size_t capacity) {
  Bytes output(capacity + 1);  // never empty: a null output would only count
  UINT64 outputLength = capacity;
  UINT64 inputUsed = 0;
  const InflateResult result = InflateRaw(output.data(), outputLength, ByteSpan(stream), inputUsed);
  output.resize(std::min<UINT64>(outputLength, capacity));
  return {result, output, inputUsed};
}
