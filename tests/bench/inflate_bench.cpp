// Times our raw DEFLATE decoder against zlib's on one file, compressed here
// with zlib at the given level (default 6). Usage: inflate_bench FILE [LEVEL]
// A firmware image is the input that matters: that is what the updater unpacks.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "update/inflate.h"

namespace {

using Bytes = std::vector<UINT8>;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

Bytes Compress(const Bytes& data, int level) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

bool ZlibDecode(const Bytes& stream, Bytes& out) {
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return result == Z_STREAM_END;
}

bool OurDecode(const Bytes& stream, Bytes& out) {
  UINT64 length = out.size();
  UINT64 used = 0;
  return InflateRaw(out.data(), length, ByteSpan(stream), used) == InflateResult::Done && length == out.size();
}

// The fastest of several runs, in seconds: the least disturbed one.
template <typename Decode>
double BestTime(Decode decode, const Bytes& stream, Bytes& out) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    if (!decode(stream, out)) return -1;
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [LEVEL]\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const Bytes data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const int level = argc > 2 ? std::atoi(argv[2]) : 6;
  const Bytes stream = Compress(data, level);
  Bytes zlibOut(data.size());
  Bytes ourOut(data.size());
  const double zlibTime = BestTime(ZlibDecode, stream, zlibOut);
  const double ourTime = BestTime(OurDecode, stream, ourOut);
  if (zlibTime < 0 || ourTime < 0 || ourOut != data) {
    std::fprintf(stderr, "decoding failed\n");
    return 1;
  }
  std::printf("input %zu bytes, level %d, compressed %zu bytes\n", data.size(), level, stream.size());
  std::printf("zlib  %8.3f ms\nours  %8.3f ms\nratio %8.2f (ours / zlib)\n", zlibTime * 1e3, ourTime * 1e3,
              ourTime / zlibTime);
  return 0;
}
