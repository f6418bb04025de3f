// Any bytes as the update server's response: the reader stays within its
// body buffer, a body framed by its length is exactly that long, and the
// bytes read in small pieces give what they give read at once.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/http/http_response.h"

namespace {

constexpr UINTN kBodyCapacity = 512;

struct Outcome {
  bool failed = false;
  bool done = false;
  std::vector<UINT8> body;
  UINT32 status = 0;
};

Outcome Read(ByteSpan bytes, UINTN piece) {
  std::vector<UINT8> buffer(kBodyCapacity);
  HttpResponseReader reader(buffer);
  Outcome outcome;
  for (UINTN at = 0; at < bytes.size() && !outcome.failed; at += piece) {
    outcome.failed = EFI_ERROR(reader.Take(bytes.subspan(at, std::min(piece, bytes.size() - at))));
  }
  if (!outcome.failed && !reader.Done()) outcome.failed = EFI_ERROR(reader.Finish());
  outcome.done = reader.Done();
  if (reader.BodyLength() > kBodyCapacity) std::abort();
  if (outcome.done && reader.AnnouncedLength() != 0 && reader.AnnouncedLength() != reader.BodyLength()) std::abort();
  outcome.body.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(reader.BodyLength()));
  outcome.status = reader.StatusNumber();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const UINTN piece = data[0] % 7 + 1;
  const ByteSpan response(data + 1, size - 1);
  const Outcome whole = Read(response, response.size() == 0 ? 1 : response.size());
  const Outcome pieces = Read(response, piece);
  if (whole.failed != pieces.failed || whole.done != pieces.done) std::abort();
  if (!whole.failed && (whole.body != pieces.body || whole.status != pieces.status)) std::abort();
  return 0;
}
