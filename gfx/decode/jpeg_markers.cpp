// The segment walk for the Blt converter: every marker from the start of
// the image to the first scan is read by its length, and a marker that no
// baseline file has refuses the file.
#include "gfx/decode/jpeg_stream.h"

namespace gfx {
namespace {

enum Marker : uint8_t {
  kFrameBaseline = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantisationTables = 0xDB,
  kRestartInterval = 0xDD,
  kFirstApplication = 0xE0,
  kLastApplication = 0xEF,
  kFirstExtension = 0xF0,
  kLastExtension = 0xFE,
  kPrefix = 0xFF,
};

constexpr uint16_t kLengthBytes = 2;

enum class Step { kNext, kDone, kRefuse };

// Other frame types (extended, progressive, lossless, arithmetic coding),
// and the marker bytes that never begin a segment.
constexpr bool Refused(uint8_t marker) {
  if (marker > kFrameBaseline && marker <= 0xCF && marker != kHuffmanTables) return true;
  return marker < kFrameBaseline || marker == 0xDC || marker == 0xDE || marker == 0xDF || marker == kPrefix;
}

constexpr bool SkippedByLength(uint8_t marker) {
  return (marker >= kFirstApplication && marker <= kLastApplication) ||
         (marker >= kFirstRestart && marker <= kLastRestart) || (marker >= kFirstExtension && marker <= kLastExtension);
}

Step RecordSegment(uint8_t marker, Bytes body, SpanReader& reader, jpeg::Segments& segments) {
  switch (marker) {
    case kStartOfScan:
      return segments.SetScan(body, reader.Rest()) ? Step::kDone : Step::kRefuse;
    case kFrameBaseline:
      return segments.SetFrame(body) ? Step::kNext : Step::kRefuse;
    case kHuffmanTables:
      return segments.AddHuffman(body) ? Step::kNext : Step::kRefuse;
    case kQuantisationTables:
      return segments.AddQuantisation(body) ? Step::kNext : Step::kRefuse;
    case kRestartInterval: {
      SpanReader interval(body);
      auto value = interval.U16Be();
      if (!value || !interval.AtEnd()) return Step::kRefuse;
      segments.restartInterval = *value;
      return Step::kNext;
    }
    default:
      return SkippedByLength(marker) ? Step::kNext : Step::kRefuse;
  }
}

Step ReadSegment(SpanReader& reader, jpeg::Segments& segments) {
  auto prefix = reader.U8();
  auto marker = reader.U8();
  if (!prefix || !marker || *prefix != kPrefix) return Step::kRefuse;
  if (*marker == kStartOfImage) return Step::kNext;
  // The image ends before any scan: there is nothing to decode.
  if (*marker == kEndOfImage || Refused(*marker)) return Step::kRefuse;
  auto length = reader.U16Be();
  if (!length || *length < kLengthBytes) return Step::kRefuse;
  auto body = reader.Take(*length - kLengthBytes);
  if (!body) return Step::kRefuse;
  return RecordSegment(*marker, *body, reader, segments);
}

}  // namespace

std::optional<JpegStream> ReadJpegMarkers(Bytes file) {
  SpanReader reader(file);
  auto prefix = reader.U8();
  auto start = reader.U8();
  if (!prefix || !start || *prefix != kPrefix || *start != kStartOfImage) return std::nullopt;
  jpeg::Segments segments;
  for (;;) {
    switch (ReadSegment(reader, segments)) {
      case Step::kNext:
        continue;
      case Step::kDone:
        return jpeg::Assemble(segments);
      case Step::kRefuse:
        return std::nullopt;
    }
  }
}

}  // namespace gfx
