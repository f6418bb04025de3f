#include "update/inflate.h"

#include <gtest/gtest.h>

#include "tests/host/update/deflate_streams.h"

namespace {

struct Sample {
  const char* name;
  Bytes data;
};

std::vector<Sample> Samples() {
  Bytes block = Pseudorandom(32768, 3);
  Bytes twice = block;
  twice.insert(twice.end(), block.begin(), block.end());
  Bytes mixed = TextLike(20000);
  Bytes noise = Pseudorandom(5000, 9);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  mixed.insert(mixed.end(), 3000, 0xFF);
  return {
      {"empty", {}},
      {"one byte", {0x42}},
      {"text", TextLike(100000)},
      {"noise", Pseudorandom(70000, 1)},
      {"one long run", Bytes(100000, 'a')},
      {"block repeated a window apart", twice},
      {"text, noise and a run", mixed},
  };
}

struct Encoding {
  const char* name;
  int level;
  int strategy;
  size_t flushEvery;
};

constexpr Encoding kEncodings[] = {
    {"stored", 0, Z_DEFAULT_STRATEGY, 0},
    {"fast", 1, Z_DEFAULT_STRATEGY, 0},
    {"default", 6, Z_DEFAULT_STRATEGY, 0},
    {"best", 9, Z_DEFAULT_STRATEGY, 0},
    {"fixed codes", 6, Z_FIXED, 0},
    {"literals only", 6, Z_HUFFMAN_ONLY, 0},
    {"runs", 6, Z_RLE, 0},
    {"filtered", 9, Z_FILTERED, 0},
    {"many blocks", 6, Z_DEFAULT_STRATEGY, 997},
    {"many stored blocks", 0, Z_DEFAULT_STRATEGY, 4093},
};

TEST(InflateRaw, DecodesWhatZlibEncodes) {
  for (const Sample& sample : Samples()) {
    for (const Encoding& encoding : kEncodings) {
      SCOPED_TRACE(std::string(sample.name) + " / " + encoding.name);
      const Bytes stream = ZlibDeflate(sample.data, encoding.level, encoding.strategy, encoding.flushEvery);
      ASSERT_FALSE(stream.empty());
      const InflateOutcome decoded = RunInflate(stream, sample.data.size());
      ASSERT_EQ(decoded.result, InflateResult::Done);
      EXPECT_EQ(decoded.output, sample.data);
      EXPECT_EQ(decoded.inputUsed, stream.size());

      UINT64 counted = 0;
      UINT64 used = 0;
      EXPECT_EQ(InflateRaw(nullptr, counted, ByteSpan(stream), used), InflateResult::Done);
      EXPECT_EQ(counted, sample.data.size());
      EXPECT_EQ(used, stream.size());
    }
  }
}

// Streams zlib does not write: the bit writer builds them, zlib checks the good ones.
struct Fixture {
  const char* name;
  Bytes stream;
  InflateResult expected;
  Bytes output;
};

Bytes Repeat(UINT8 byte, size_t count) { return Bytes(count, byte); }

Bytes FarMatchStream(const Bytes& window) {
  BitWriter writer;
  writer.Bits(0, 1).Bits(0, 2).AlignedBytes({0x00, 0x80, 0xFF, 0x7F}).AlignedBytes(window);
  // Length 258 at distance 32768: symbol 285, distance symbol 29 with all 13 extra bits set.
  writer.Bits(1, 1).Bits(1, 2).FixedLiteral(285).FixedDistance(29).Bits(8191, 13).FixedLiteral(256);
  return writer.Finish();
}

std::vector<Fixture> BlockFixtures() {
  const Bytes window = Pseudorandom(32768, 5);
  Bytes farOutput = window;
  farOutput.insert(farOutput.end(), window.begin(), window.begin() + 258);
  return {
      {"empty stored block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, InflateResult::Done, {}},
      {"stored length without its complement",
       {0x01, 0x03, 0x00, 0x03, 0x00, 'a', 'b', 'c'},
       InflateResult::StoredLengthMismatch,
       {}},
      {"stored block longer than the input", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'a'}, InflateResult::InputEnded, {}},
      {"stored header cut short", {0x01, 0x05, 0x00}, InflateResult::InputEnded, {}},
      {"no input", {}, InflateResult::InputEnded, {}},
      {"fixed abc", {0x4B, 0x4C, 0x4A, 0x06, 0x00}, InflateResult::Done, {'a', 'b', 'c'}},
      {"block type 3", {0x07}, InflateResult::BadBlockType, {}},
      {"distance 1, length 258 after one literal",
       BitWriter()
           .Bits(1, 1)
           .Bits(1, 2)
           .FixedLiteral('x')
           .FixedLiteral(285)
           .FixedDistance(0)
           .FixedLiteral(256)
           .Finish(),
       InflateResult::Done, Repeat('x', 259)},
      {"distance 32768", FarMatchStream(window), InflateResult::Done, farOutput},
      {"match before any output",
       BitWriter().Bits(1, 1).Bits(1, 2).FixedLiteral(257).FixedDistance(0).FixedLiteral(256).Finish(),
       InflateResult::DistanceTooFar,
       {}},
      {"distance one past the output",
       BitWriter()
           .Bits(1, 1)
           .Bits(1, 2)
           .FixedLiteral('a')
           .FixedLiteral('b')
           .FixedLiteral(257)
           .FixedDistance(2)
           .Bits(0, 1)
           .FixedLiteral(256)
           .Finish(),
       InflateResult::DistanceTooFar,
       {}},
      {"length symbol 286", BitWriter().Bits(1, 1).Bits(1, 2).FixedLiteral(286).Finish(), InflateResult::BadSymbol, {}},
      {"distance symbol 30",
       BitWriter().Bits(1, 1).Bits(1, 2).FixedLiteral('a').FixedLiteral(257).FixedDistance(30).Bits(0, 16).Finish(),
       InflateResult::BadSymbol,
       {}},
      {"distance symbol 30 at the end of the input",
       BitWriter().Bits(1, 1).Bits(1, 2).FixedLiteral('a').FixedLiteral(257).FixedDistance(30).Finish(),
       InflateResult::InputEnded,
       {}},
      {"last block flag missing", {0x4A, 0x4C, 0x4A, 0x06, 0x00}, InflateResult::InputEnded, {}},
  };
}

// The order of the code-length code's lengths in a dynamic header.
constexpr int kLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Starts a last dynamic block whose code-length code gives `lengthOf[symbol]`.
BitWriter DynamicHeader(int literals, int distances, int lengthCodes,
                        const std::vector<std::pair<int, int>>& lengthOf) {
  BitWriter writer;
  writer.Bits(1, 1).Bits(2, 2).Bits(literals - 257, 5).Bits(distances - 1, 5).Bits(lengthCodes - 4, 4);
  for (int i = 0; i < lengthCodes; ++i) {
    int length = 0;
    for (auto [symbol, bits] : lengthOf) {
      if (symbol == kLengthOrder[i]) length = bits;
    }
    writer.Bits(length, 3);
  }
  return writer;
}

std::vector<Fixture> DynamicFixtures() {
  // Code-length code {18: 0, 0: 10, 1: 11}: zero runs and lengths of one.
  auto zerosAndOnes = [] { return DynamicHeader(257, 3, 18, {{18, 1}, {0, 2}, {1, 2}}); };
  auto zeroRun = [](BitWriter& writer, int run) { writer.Code(0, 1).Bits(run - 11, 7); };
  BitWriter badDistances = zerosAndOnes();
  badDistances.Code(3, 2);  // literal 0: length 1
  zeroRun(badDistances, 138);
  zeroRun(badDistances, 117);
  badDistances.Code(3, 2).Code(3, 2).Code(3, 2).Code(3, 2);  // 256 and three distances of length 1

  // Code-length code {1: 0, 18: 1}: three literals of length 1 over-subscribe the code.
  BitWriter badLiterals = DynamicHeader(257, 1, 18, {{1, 1}, {18, 1}});
  badLiterals.Code(0, 1).Code(0, 1).Code(0, 1).Code(1, 1).Bits(127, 7).Code(1, 1).Bits(106, 7);

  return {
      {"287 literal codes",
       BitWriter().Bits(1, 1).Bits(2, 2).Bits(30, 5).Bits(0, 5).Bits(0, 4).Finish(),
       InflateResult::TooManyLengths,
       {}},
      {"31 distance codes",
       BitWriter().Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(30, 5).Bits(0, 4).Finish(),
       InflateResult::TooManyLengths,
       {}},
      {"incomplete code-length code", DynamicHeader(257, 1, 4, {{16, 1}}).Finish(), InflateResult::BadLengthCode, {}},
      {"over-subscribed code-length code",
       DynamicHeader(257, 1, 4, {{16, 1}, {17, 1}, {18, 1}}).Finish(),
       InflateResult::BadLengthCode,
       {}},
      {"repeat with no previous length",
       DynamicHeader(257, 1, 4, {{16, 1}, {17, 1}}).Code(0, 1).Bits(0, 2).Finish(),
       InflateResult::RepeatWithoutLength,
       {}},
      {"zero run past the lengths",
       DynamicHeader(257, 1, 4, {{17, 1}, {18, 1}}).Code(1, 1).Bits(127, 7).Code(1, 1).Bits(127, 7).Finish(),
       InflateResult::RepeatTooLong,
       {}},
      {"over-subscribed literal code", badLiterals.Finish(), InflateResult::BadLiteralCode, {}},
      {"over-subscribed distance code", badDistances.Finish(), InflateResult::BadDistanceCode, {}},
  };
}

void CheckFixtures(const std::vector<Fixture>& fixtures) {
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    const InflateOutcome decoded = RunInflate(fixture.stream, 1 << 16);
    EXPECT_EQ(decoded.result, fixture.expected);
    const std::optional<Bytes> reference = ZlibInflate(fixture.stream);
    if (fixture.expected == InflateResult::Done) {
      EXPECT_EQ(decoded.output, fixture.output);
      EXPECT_EQ(decoded.inputUsed, fixture.stream.size());
      ASSERT_TRUE(reference.has_value());
      EXPECT_EQ(*reference, fixture.output);
    } else {
      EXPECT_FALSE(reference.has_value()) << "zlib accepts what we reject";
    }
  }
}

TEST(InflateRaw, HandlesEachKindOfBlock) { CheckFixtures(BlockFixtures()); }

TEST(InflateRaw, RejectsMalformedDynamicHeaders) { CheckFixtures(DynamicFixtures()); }

TEST(InflateRaw, OutputOneByteShortLeavesTheLengths) {
  const Bytes data = TextLike(5000);
  for (int level : {0, 1, 9}) {
    SCOPED_TRACE(level);
    const Bytes stream = ZlibDeflate(data, level);
    Bytes output(data.size() - 1);
    UINT64 outputLength = output.size();
    UINT64 inputUsed = 12345;
    EXPECT_EQ(InflateRaw(output.data(), outputLength, ByteSpan(stream), inputUsed), InflateResult::OutputFull);
    EXPECT_EQ(outputLength, output.size());
    EXPECT_EQ(inputUsed, 12345u);
  }
}

// The decoder reads ahead of what it needs; a stream cut anywhere must still
// end as cut, never as a different stream or an error.
TEST(InflateRaw, EveryTruncationEndsTheInput) {
  Bytes data = TextLike(3000);
  const Bytes noise = Pseudorandom(300, 4);
  data.insert(data.end(), noise.begin(), noise.end());
  const Bytes stream = ZlibDeflate(data, 9, Z_DEFAULT_STRATEGY, 1000);
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    const Bytes prefix(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    const InflateOutcome decoded = RunInflate(prefix, data.size());
    ASSERT_EQ(decoded.result, InflateResult::InputEnded) << "cut at " << cut;
  }
}

TEST(InflateRaw, LeavesBytesAfterTheStream) {
  const Bytes data = TextLike(777);
  Bytes stream = ZlibDeflate(data, 6);
  const size_t streamSize = stream.size();
  stream.insert(stream.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11, 0x22, 0x33, 0x44});
  const InflateOutcome decoded = RunInflate(stream, data.size());
  ASSERT_EQ(decoded.result, InflateResult::Done);
  EXPECT_EQ(decoded.output, data);
  EXPECT_EQ(decoded.inputUsed, streamSize);
}

}  // namespace
