// The JPEG core on files built symbol by symbol: what the marker readers
// accept and refuse, how blocks, MCUs and restarts decode, and the faults
// in the entropy-coded data that must fail the decode.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "gfx/decode/jpeg_decode.h"
#include "gfx/decode/jpeg_transform.h"
#include "tests/host/gfx/decode/jpeg_builder.h"
#include "tests/host/gfx/decode/reference_tools.h"

namespace {

using jpeg_builder::BitWriter;
using jpeg_builder::Bytes;
using jpeg_builder::Options;
using picture_tools::View;

// Decodes through the segment walk of the Blt converter into a picture.
std::optional<gfx::DecodedPicture> DecodeWalked(const Bytes& file) {
  // The frame size read from the markers decides the allocation, so the markers must be read
  // before the picture exists. A failure at any of the three steps gives an empty result.
  auto stream = gfx::ReadJpegMarkers(View(file));
  gfx::DecodedPicture picture;
  if (!stream || !picture.Allocate(stream->frame.width, stream->frame.height)) return std::nullopt;
  if (!gfx::DecodeJpegImage(*stream, picture.Target())) return std::nullopt;
  return picture;
}

// Grey level of a flat luma block with DC coefficient `dc` (quantiser 1).
constexpr int FlatGrey(int dc) { return 128 + dc / 8; }

void ExpectGrey(uint32_t pixel, int level) {
  // With neutral chroma the three channels are equal. One level of difference is allowed for
  // rounding.
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), level, 1);
}

// Each difference makes one MCU of three blocks, luma and two flat chroma blocks, so the data
// suits three components without subsampling.
Bytes FlatMcus(std::initializer_list<int32_t> lumaDifferences, bool restarts = false) {
  BitWriter bits;
  uint32_t restart = 0;
  for (int32_t difference : lumaDifferences) {
    // Markers stand between MCUs: none precedes the first, and the second MCU is preceded by
    // marker 0. This matches a restart interval of 1.
    if (restarts && restart != 0) bits.Restart(restart - 1);
    ++restart;
    jpeg_builder::FlatBlock(bits, difference);
    jpeg_builder::FlatBlock(bits, 0);
    jpeg_builder::FlatBlock(bits, 0);
  }
  return bits.Finish();
}

TEST(JpegCore, DcPredictorCarriesAcrossBlocksAndRestartsResetIt) {
  Options options;
  options.width = 24;
  // The predictor adds up to 80, 160 and -80, so the three 8-pixel blocks have grey levels 138,
  // 148 and 118.
  const auto carried = DecodeWalked(jpeg_builder::Build(options, FlatMcus({80, 80, -240})));
  ASSERT_TRUE(carried);
  ExpectGrey(carried->pixels[0], FlatGrey(80));
  ExpectGrey(carried->pixels[8], FlatGrey(160));
  ExpectGrey(carried->pixels[16], FlatGrey(-80));

  options.restartInterval = 1;
  // Each restart sets the predictor back to 0, so three differences of 80 all give 138. Without
  // the reset they would climb to 148 and 158.
  const auto restarted = DecodeWalked(jpeg_builder::Build(options, FlatMcus({80, 80, 80}, true)));
  ASSERT_TRUE(restarted);
  for (uint32_t x : {0u, 8u, 16u}) ExpectGrey(restarted->pixels[x], FlatGrey(80));
}

TEST(JpegCore, SubsampledMcuTakesFourLumaBlocksInReadingOrder) {
  Options options;
  options.width = 16;
  options.height = 16;
  // Sampling 0x22 puts 2 x 2 luma blocks in an MCU, so this 16 x 16 picture is a single MCU of
  // four luma and two chroma blocks.
  options.lumaSampling = 0x22;
  BitWriter bits;
  // The accumulated DC values are -400, -200, 0 and 200, or greys 78, 103, 128 and 153. Four
  // different levels reveal any swap of blocks.
  for (int32_t difference : {-400, 200, 200, 200}) jpeg_builder::FlatBlock(bits, difference);
  jpeg_builder::FlatBlock(bits, 0);
  jpeg_builder::FlatBlock(bits, 0);
  const auto picture = DecodeWalked(jpeg_builder::Build(options, bits.Finish()));
  ASSERT_TRUE(picture);
  ExpectGrey(picture->pixels[0], FlatGrey(-400));
  ExpectGrey(picture->pixels[8], FlatGrey(-200));
  // The picture is 16 pixels wide, so 8 * 16 is the start of row 8, where the lower pair of blocks
  // begins.
  ExpectGrey(picture->pixels[8 * 16], FlatGrey(0));
  ExpectGrey(picture->pixels[8 * 16 + 8], FlatGrey(200));
}

TEST(JpegCore, ChromaShiftsTheColour) {
  BitWriter bits;
  jpeg_builder::FlatBlock(bits, 0);
  jpeg_builder::FlatBlock(bits, 0);
  // A flat block's level is its DC divided by 8, hence the factor. The second chroma block is Cr;
  // Cb stays neutral, so blue must not move.
  jpeg_builder::FlatBlock(bits, 8 * 60);  // Cr +60: red up, green down
  const auto picture = DecodeWalked(jpeg_builder::Build(Options{}, bits.Finish()));
  ASSERT_TRUE(picture);
  const uint32_t pixel = picture->pixels[0];
  EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 128 + 84, 3);  // 1.40 x 60
  EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 128 - 43, 3);   // 0.71 x 60
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 1);
}

TEST(JpegCore, CorruptEntropyDataFailsTheDecode) {
  struct Case {
    const char* what;
    void (*write)(BitWriter&);
  };
  const Case cases[] = {
      {"a run past coefficient 63",
       [](BitWriter& bits) {
         bits.Dc(0);
         // Three runs of sixteen zeros cover coefficients 1 to 48. Skipping 15 more from 49 would
         // put the value at 64, one past the end.
         for (int i = 0; i < 3; ++i) bits.SixteenZeros();
         bits.Ac(15, 1);
       }},
      {"sixteen zeros past coefficient 63",
       [](BitWriter& bits) {
         bits.Dc(0);
         // The fourth run already covers 49 to 64 and so passes the end of the block.
         for (int i = 0; i < 4; ++i) bits.SixteenZeros();
         bits.SixteenZeros();
       }},
      {"a DC difference of 12 bits", [](BitWriter& bits) { bits.Put(12, 4), bits.Put(0, 12), bits.EndOfBlock(); }},
      {"data that ends inside the first MCU", [](BitWriter& bits) { bits.Dc(5); }},
  };
  for (const Case& c : cases) {
    BitWriter bits;
    c.write(bits);
    Options options;
    // Without an end marker the written bits are the last bytes of the file, so nothing after them
    // can be read as further data.
    options.endOfImage = false;
    EXPECT_FALSE(DecodeWalked(jpeg_builder::Build(options, bits.Finish()))) << c.what;
  }
}

TEST(JpegCore, LastCoefficientAndMissingEndOfImageStillDecode) {
  BitWriter bits;
  bits.Dc(0);
  for (int i = 0; i < 3; ++i) bits.SixteenZeros();
  // After 48 zeros, a run of 14 from coefficient 49 lands on 63. The block is then full, and the
  // next bits must be read as the next block's DC size, not as an end-of-block code.
  bits.Ac(14, 1);  // coefficient 63 itself: the block ends without end-of-block
  jpeg_builder::FlatBlock(bits, 0);
  jpeg_builder::FlatBlock(bits, 0);
  Options options;
  options.endOfImage = false;
  EXPECT_TRUE(DecodeWalked(jpeg_builder::Build(options, bits.Finish())));
}

struct MarkerCase {
  const char* what;
  Options options;
  bool walked;  // accepted by the Blt converter's segment walk
  bool jfif;    // accepted by the kit's JFIF scan
};

// Starting from the defaults lets a case state only what it changes. The lambdas capture nothing,
// so they convert to plain function pointers.
Options With(void (*change)(Options&)) {
  Options options;
  change(options);
  return options;
}

TEST(JpegMarkers, AcceptAndRefuse) {
  // The two readers differ on two rows: the segment walk takes an Exif file without JFIF and a
  // restart interval, while the JFIF scan refuses both.
  const MarkerCase cases[] = {
      {"plain baseline JFIF", Options{}, true, true},
      {"tables in one DQT and one DHT", With([](Options& o) { o.tablesInOneSegment = true; }), true, true},
      {"Exif without JFIF", With([](Options& o) { o.jfifHeader = false, o.exifHeader = true; }), true, false},
      {"restart interval", With([](Options& o) { o.restartInterval = 4; }), true, false},
      {"progressive frame", With([](Options& o) { o.frameMarker = 0xC2; }), false, false},
      {"extended frame", With([](Options& o) { o.frameMarker = 0xC1; }), false, false},
      {"4:2:2 sampling", With([](Options& o) { o.lumaSampling = 0x21; }), false, false},
      {"greyscale", With([](Options& o) { o.components = 1; }), false, false},
      {"needed AC chroma table missing", With([](Options& o) { o.chromaAcId = 0x12; }), false, false},
      {"zero width", With([](Options& o) { o.width = 0; }), false, false},
  };
  for (const MarkerCase& c : cases) {
    // Only the marker readers run here, so the entropy data need not fit the options, for example
    // when there is just one component.
    const Bytes file = jpeg_builder::Build(c.options, FlatMcus({0}));
    EXPECT_EQ(gfx::ReadJpegMarkers(View(file)).has_value(), c.walked) << c.what;
    EXPECT_EQ(gfx::ReadJfifMarkers(View(file)).has_value(), c.jfif) << c.what;
  }
}

// Finds the first segment with `marker` in a built file.
size_t FindMarker(const Bytes& file, uint8_t marker) {
  // The search starts after the two-byte start-of-image marker and compares raw bytes without
  // stepping from segment to segment. It returns the file size when nothing matches.
  for (size_t i = 2; i + 1 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == marker) return i;
  }
  return file.size();
}

TEST(JpegMarkers, RefusesBrokenSegments) {
  const Bytes good = jpeg_builder::Build(Options{}, FlatMcus({0}));
  const size_t dht = FindMarker(good, 0xC4);
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes shortLength = good;
  // The length follows the two marker bytes, so its high byte is at +2 and its low byte at +3. The
  // smallest possible length is 2.
  shortLength[FindMarker(good, 0xDB) + 3] = 1;  // a length below its own two bytes
  shortLength[FindMarker(good, 0xDB) + 2] = 0;
  Bytes fifthHuffman = good;
  // The first Huffman segment holds DC table 0, which has 16 symbols, so the segment is 37 bytes
  // long.
  const size_t huffmanSegmentBytes = 2 + 2 + 1 + 16 + 16;  // marker, length, class and id, counts, symbols
  const Bytes extra(good.begin() + static_cast<std::ptrdiff_t>(dht),
                    good.begin() + static_cast<std::ptrdiff_t>(dht + huffmanSegmentBytes));
  // The inserted segment is a valid copy of an existing table, so the number of segments is the
  // only thing wrong with this file.
  fifthHuffman.insert(fifthHuffman.begin() + static_cast<std::ptrdiff_t>(dht), extra.begin(), extra.end());
  const Case cases[] = {
      {"segment length 1", shortLength},
      {"a fifth Huffman segment", fifthHuffman},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(gfx::ReadJpegMarkers(View(c.file))) << c.what;
    EXPECT_FALSE(gfx::ReadJfifMarkers(View(c.file))) << c.what;
  }
}

TEST(JpegMarkers, EveryTruncationFailsWithoutReadingPastTheEnd) {
  Options options;
  options.width = 24;
  const Bytes file = jpeg_builder::Build(options, FlatMcus({80, 80, -240}));
  // The last two bytes are the end-of-image marker, which a decode can do without, so the cuts
  // stop before the entropy data is complete. That data is 130 bits long and needs two bits of its
  // 17th byte, so losing even one byte must fail.
  const size_t endOfData = file.size() - 2;
  for (size_t size = 0; size < endOfData; ++size) {
    // An exact copy, so that the sanitizer sees any read past its end.
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(DecodeWalked(cut)) << size << " bytes";
    // A fresh picture goes through the JFIF decoder too, so both ways into the core meet the same
    // cut.
    gfx::DecodedPicture picture;
    EXPECT_FALSE(gfx::DecodeJfif(View(cut), picture)) << size << " bytes";
  }
}

TEST(JpegHuffman, RefusesImpossibleTables) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint8_t>> counts;  // code length, number of codes
    bool accepted;
  };
  // A code of length n takes 1/2^n of the code space. Five codes of 3 bits leave room for six of 4
  // bits, so eight are too many; two 1-bit codes use up everything, so one more code of any length
  // must fail. The 257-code case does fit the space and fails on its number of codes alone.
  const Case cases[] = {
      {"256 codes", {{8, 254}, {9, 2}}, true},
      {"257 codes that fit the code space", {{9, 255}, {10, 2}}, false},
      {"more codes than a length has room for", {{3, 5}, {4, 8}}, false},
      {"a full code space", {{1, 2}}, true},
      {"more than a full code space", {{1, 2}, {2, 1}}, false},
  };
  for (const Case& c : cases) {
    // The reader starts at the sixteen counts, without a class-and-id byte, so codes of length n
    // are counted at index n - 1.
    Bytes table(16, 0);
    uint32_t total = 0;
    for (auto [length, count] : c.counts) table[length - 1] = count, total += count;
    // One symbol byte follows for each code, so a refusal comes from the counts and not from a
    // table that ends early.
    table.resize(16 + total, 0);
    gfx::SpanReader reader(View(table));
    gfx::HuffmanTable expanded;
    EXPECT_EQ(gfx::BuildHuffmanTable(expanded, reader), c.accepted) << c.what;
  }
}

// The fixed-point transform against the defining sum, on random blocks of
// the size that real coefficients have.
TEST(JpegTransform, InverseDctFollowsTheDefinition) {
  // The fixed seed repeats the same blocks on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coefficient(-300, 300);
  int worst = 0;
  for (int trial = 0; trial < 200; ++trial) {
    std::array<int64_t, 64> block;
    for (int64_t& value : block) value = coefficient(random);
    std::array<int64_t, 64> fixed = block;
    std::array<int64_t, 8> line;
    // InverseDct8x8 transforms one line of eight values in place. Running it over the eight rows
    // and then over the eight columns of that result gives the two-dimensional transform.
    for (int row = 0; row < 8; ++row) {
      std::copy_n(fixed.begin() + row * 8, 8, line.begin());
      gfx::InverseDct8x8(line);
      std::copy_n(line.begin(), 8, fixed.begin() + row * 8);
    }
    for (int column = 0; column < 8; ++column) {
      // A column's values lie 8 apart, so they are gathered into a line and scattered back
      // afterwards.
      for (int row = 0; row < 8; ++row) line[row] = fixed[row * 8 + column];
      gfx::InverseDct8x8(line);
      for (int row = 0; row < 8; ++row) fixed[row * 8 + column] = line[row];
    }
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        double sum = 0;
        for (int v = 0; v < 8; ++v) {
          for (int u = 0; u < 8; ++u) {
            // The zero-frequency term has weight 1/sqrt(2) in each direction, which makes a lone
            // DC coefficient come out as DC / 8.
            const double cu = u == 0 ? std::numbers::sqrt2 / 2 : 1;
            const double cv = v == 0 ? std::numbers::sqrt2 / 2 : 1;
            sum += cu * cv * static_cast<double>(block[v * 8 + u]) * std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
                   std::cos((2 * y + 1) * v * std::numbers::pi / 16);
          }
        }
        // The defining sum is scaled by 1/4. The largest rounded difference over 200 blocks of 64
        // samples is kept, so a single bad sample is enough to exceed the limit.
        worst =
            std::max(worst, static_cast<int>(std::lround(std::abs(sum / 4 - static_cast<double>(fixed[y * 8 + x])))));
      }
    }
  }
  EXPECT_LE(worst, 3);
}

TEST(JpegTransform, ColourConversionClampsEachChannel) {
  // The chroma arguments are centred on 0, not 128, so zeros give a pure grey.
  EXPECT_EQ(gfx::YCbCrToRgb(128, 0, 0), 0x808080u);
  // Red and blue rise above 255 and clamp, while green is about 255 - 44 - 91 = 120, or 0x78. One
  // channel clamping must not disturb the others.
  EXPECT_EQ(gfx::YCbCrToRgb(255, 127, 127), 0xFF78FFu);
  EXPECT_EQ(gfx::YCbCrToRgb(-500, 0, 0), 0x000000u);
  // Luma far outside 0 to 255 must still clamp instead of wrapping or spilling into a neighbouring
  // channel.
  EXPECT_EQ(gfx::YCbCrToRgb(70000, 0, 0), 0xFFFFFFu);
}

}  // namespace
