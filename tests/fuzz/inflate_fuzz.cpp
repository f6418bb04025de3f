// Any input: our decoder must stay in bounds, count the same length with and
// without an output buffer, and decode every stream that zlib decodes to the
// same bytes.
#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "update/inflate.h"

namespace {

constexpr size_t kCapacity = 1 << 18;

void Check(bool condition) {
  if (!condition) std::abort();
}

// zlib's output when it reaches the end of the stream within the capacity.
bool ZlibDecodes(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t& used) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.resize(kCapacity);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  used = z.total_in;
  inflateEnd(&z);
  return result == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan input(data, size);
  std::vector<uint8_t> output(kCapacity);
  UINT64 produced = kCapacity;
  UINT64 used = 0;
  const InflateResult buffered = InflateRaw(output.data(), produced, input, used);
  if (buffered != InflateResult::OutputFull) {
    UINT64 counted = 0;
    UINT64 countedUsed = 0;
    Check(InflateRaw(nullptr, counted, input, countedUsed) == buffered);
    if (buffered != InflateResult::InputEnded) Check(counted == produced && countedUsed == used);
  }
  std::vector<uint8_t> reference;
  size_t referenceUsed = 0;
  if (ZlibDecodes(data, size, reference, referenceUsed)) {
    Check(buffered == InflateResult::Done);
    Check(produced == reference.size() && used == referenceUsed);
    Check(std::equal(reference.begin(), reference.end(), output.begin()));
  }
  return 0;
}
