/*
 * Gathers the segments of a JPEG file and turns them into a JpegStream. The Segments methods store
 * spans of the bodies and refuse repeats or overflow; only SetScan looks inside its body. Assemble
 * does the parsing, so segments may be added in any order and a malformed table is refused only
 * there. The spans are borrowed: the file's bytes must outlive the Segments and the stream's
 * entropyData.
 */
#include "gfx/decode/jpeg_stream.h"

namespace gfx::jpeg {
namespace {

constexpr uint8_t kBaselinePrecision = 8;
// Sampling factors, horizontal in the high nibble and vertical in the low: 0x22 is 2 x 2.
constexpr uint8_t kFullSampling = 0x11;
constexpr uint8_t kHalvedSampling = 0x22;
constexpr uint32_t kQuantisationTableBytes = 1 + kJpegBlockSize;  // precision and id, then values

struct FrameHeader {
  uint8_t precision;
  uint16_t height;
  uint16_t width;
  std::array<uint8_t, kJpegComponents> sampling;
};

// Fields come in file order, height before width. Only the component count is checked here;
// Assemble judges the other values.
std::optional<FrameHeader> ReadFrameHeader(Bytes body) {
  SpanReader reader(body);
  FrameHeader header{};
  auto precision = reader.U8();
  auto height = reader.U16Be();
  auto width = reader.U16Be();
  auto components = reader.U8();
  if (!precision || !height || !width || !components || *components != kJpegComponents) return std::nullopt;
  for (uint8_t& sampling : header.sampling) {
    auto id = reader.U8();
    auto factors = reader.U8();
    auto table = reader.U8();
    if (!id || !factors || !table) return std::nullopt;
    sampling = *factors;
  }
  header.precision = *precision;
  header.height = *height;
  header.width = *width;
  return header;
}

// A body can hold several tables back to back: 130 bytes give two. `loaded` gathers ids over all
// segments. An empty body succeeds and loads nothing; a remainder shorter than 65 bytes fails.
bool LoadQuantisation(JpegTables& tables, std::array<bool, 2>& loaded, Bytes body) {
  SpanReader reader(body);
  while (!reader.AtEnd()) {
    auto table = reader.Take(kQuantisationTableBytes);
    // Baseline tables are 8-bit: precision 0 in the high nibble.
    if (!table || (*table)[0] >> 4 != 0) return false;
    const uint8_t id = (*table)[0];
    // The high nibble is 0 by now, so the whole byte is the id. A skipped table still counts
    // towards the total in Assemble.
    if (id >= tables.quantisation.size()) continue;
    for (uint32_t i = 0; i < kJpegBlockSize; ++i) tables.quantisation[id][i] = (*table)[1 + i];
    loaded[id] = true;
  }
  return true;
}

// Class 0 is DC, 1 is AC; ids 0 and 1 are luma and chroma. Others are
// counted but not used.
bool LoadHuffman(JpegTables& tables, Bytes body, uint32_t& count) {
  SpanReader reader(body);
  while (!reader.AtEnd()) {
    auto classAndId = reader.U8();
    if (!classAndId) return false;
    HuffmanTable table;
    if (!BuildHuffmanTable(table, reader)) return false;
    ++count;
    const uint8_t tableClass = *classAndId >> 4;
    const uint8_t id = *classAndId & 0x0F;
    if (tableClass > 1 || id > 1) continue;
    (tableClass == 0 ? tables.dc : tables.ac)[id] = table;
  }
  return true;
}

}  // namespace

bool Segments::AddQuantisation(Bytes body) {
  // Bounds the segments, not the tables: one segment may carry both.
  if (quantisationCount == kMaxQuantisation) return false;
  quantisation[quantisationCount++] = body;
  return true;
}

bool Segments::AddHuffman(Bytes body) {
  if (huffmanCount == kMaxHuffman) return false;
  huffman[huffmanCount++] = body;
  return true;
}

bool Segments::SetFrame(Bytes body) {
  if (frame) return false;  // one image a file
  frame = body;
  return true;
}

// The scan must interleave all three components, as one scan of a
// baseline colour picture does.
bool Segments::SetScan(Bytes body, Bytes afterHeader) {
  if (entropyData) return false;
  SpanReader reader(body);
  auto components = reader.U8();
  if (!components || *components != kJpegComponents) return false;
  // Nine bytes follow the count. entropyData is set only once they fit, so a refused scan leaves
  // it unset.
  if (!reader.Skip(kJpegComponents * 2 + 3)) return false;  // selectors, spectral range, approximation
  entropyData = afterHeader;
  return true;
}

std::optional<JpegStream> Assemble(const Segments& segments) {
  if (!segments.frame || !segments.entropyData) return std::nullopt;
  auto header = ReadFrameHeader(*segments.frame);
  if (!header || header->precision != kBaselinePrecision || header->width == 0 || header->height == 0) {
    return std::nullopt;
  }
  const uint8_t luma = header->sampling[0];
  if ((luma != kFullSampling && luma != kHalvedSampling) || header->sampling[1] != kFullSampling ||
      header->sampling[2] != kFullSampling) {
    return std::nullopt;
  }

  JpegStream stream;
  stream.frame = {header->width, header->height, luma == kHalvedSampling};
  std::array<bool, 2> quantisationLoaded{};
  uint32_t quantisationTables = 0;
  for (uint32_t i = 0; i < segments.quantisationCount; ++i) {
    const Bytes body = segments.quantisation[i];
    if (!LoadQuantisation(stream.tables, quantisationLoaded, body)) return std::nullopt;
    // The division is exact, as LoadQuantisation succeeds only when whole tables use up the body.
    quantisationTables += static_cast<uint32_t>(body.size() / kQuantisationTableBytes);
  }
  uint32_t huffmanTables = 0;
  for (uint32_t i = 0; i < segments.huffmanCount; ++i) {
    if (!LoadHuffman(stream.tables, segments.huffman[i], huffmanTables)) return std::nullopt;
  }
  // Exact totals with every slot filled mean that each table came once: quantisation ids 0 and 0
  // leave slot 1 unloaded, ids 0, 1 and 2 make three tables, and both are refused.
  if (quantisationTables != 2 || huffmanTables != 4) return std::nullopt;
  const JpegTables& t = stream.tables;
  if (!quantisationLoaded[0] || !quantisationLoaded[1] || !t.dc[0].present || !t.dc[1].present || !t.ac[0].present ||
      !t.ac[1].present) {
    return std::nullopt;
  }
  stream.restartInterval = segments.restartInterval;
  stream.entropyData = *segments.entropyData;
  return stream;
}

}  // namespace gfx::jpeg
