// The marker scan for the kit's JFIF decoder: the file is searched byte by
// byte for the markers it needs; the segments it records are read by their
// length (and their bodies not searched again), anything else is passed
// over. A restart interval or a file without the JFIF header is refused.
#include <algorithm>
#include <array>

#include "gfx/decode/jpeg_stream.h"

namespace gfx {
namespace {

enum Marker : uint8_t {
  kFrameBaseline = 0xC0,
  kHuffmanTables = 0xC4,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantisationTables = 0xDB,
  kRestartInterval = 0xDD,
  kJfifApplication = 0xE0,
  kPrefix = 0xFF,
};

constexpr std::array<uint8_t, 5> kJfifIdentifier = {'J', 'F', 'I', 'F', 0};

bool IsJfifHeader(Bytes body) {
  return body.size() >= kJfifIdentifier.size() &&
         std::equal(kJfifIdentifier.begin(), kJfifIdentifier.end(), body.begin());
}

struct Scan {
  jpeg::Segments segments;
  bool jfif = false;
};

enum class Step { kNext, kDone, kRefuse };

// The segment whose marker stands at the reader's position: its body, with
// the reader left after it.
std::optional<Bytes> SegmentBody(SpanReader& reader) {
  if (!reader.Skip(2)) return std::nullopt;
  auto length = reader.U16Be();
  if (!length || *length < 2) return std::nullopt;
  return reader.Take(*length - 2);
}

Step Record(uint8_t marker, SpanReader& reader, Scan& scan) {
  auto body = SegmentBody(reader);
  if (!body) return Step::kRefuse;
  switch (marker) {
    case kFrameBaseline:
      return scan.segments.SetFrame(*body) ? Step::kNext : Step::kRefuse;
    case kHuffmanTables:
      return scan.segments.AddHuffman(*body) ? Step::kNext : Step::kRefuse;
    case kQuantisationTables:
      return scan.segments.AddQuantisation(*body) ? Step::kNext : Step::kRefuse;
    case kStartOfScan:
      return scan.segments.SetScan(*body, reader.Rest()) ? Step::kNext : Step::kRefuse;
    default:
      scan.jfif = scan.jfif || IsJfifHeader(*body);
      return Step::kNext;
  }
}

Step Look(SpanReader& reader, Scan& scan) {
  const Bytes rest = reader.Rest();
  if (rest.size() < 2) return Step::kDone;
  if (rest[0] != kPrefix) return reader.Skip(1) ? Step::kNext : Step::kDone;
  switch (rest[1]) {
    case kEndOfImage:
      return Step::kDone;
    case kRestartInterval:
      return Step::kRefuse;
    case kFrameBaseline:
    case kHuffmanTables:
    case kQuantisationTables:
    case kStartOfScan:
    case kJfifApplication:
      return Record(rest[1], reader, scan);
    default:
      return reader.Skip(1) ? Step::kNext : Step::kDone;
  }
}

}  // namespace

std::optional<JpegStream> ReadJfifMarkers(Bytes file) {
  if (file.size() < 2 || file[0] != kPrefix || file[1] != kStartOfImage) return std::nullopt;
  SpanReader reader(file);
  if (!reader.Skip(2)) return std::nullopt;
  Scan scan;
  for (;;) {
    switch (Look(reader, scan)) {
      case Step::kNext:
        continue;
      case Step::kDone:
        if (!scan.jfif) return std::nullopt;
        return jpeg::Assemble(scan.segments);
      case Step::kRefuse:
        return std::nullopt;
    }
  }
}

}  // namespace gfx
