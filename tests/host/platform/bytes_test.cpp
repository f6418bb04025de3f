#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<UINT8, 6> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

TEST(ByteReaderTest, ReadsLittleEndianAndStopsAtTheEnd) {
  ByteReader reader{ByteSpan(kBytes)};
  EXPECT_EQ(reader.Read<UINT16>(), 0x0201);
  EXPECT_EQ(reader.Read<UINT32>(), 0x06050403u);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Read<UINT8>(), std::nullopt);
}

TEST(ByteReaderTest, AFailedReadDoesNotMove) {
  ByteReader reader{ByteSpan(kBytes)};
  ASSERT_TRUE(reader.Skip(4));
  EXPECT_EQ(reader.Read<UINT32>(), std::nullopt);
  EXPECT_EQ(reader.Offset(), 4u);
  EXPECT_EQ(reader.Read<UINT16>(), 0x0605);
}

struct BoundsCase {
  const char* name;
  UINTN skip;
  UINTN take;
  bool fits;
};

void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }

class ByteReaderBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ByteReaderBounds, TakeSubSkipAndSeekAgreeOnWhatFits) {
  const BoundsCase& c = GetParam();
  ByteReader reader{ByteSpan(kBytes)};
  ASSERT_TRUE(reader.Skip(c.skip));
  ByteReader forSub = reader;
  ByteReader forSkip = reader;
  auto taken = reader.Take(c.take);
  EXPECT_EQ(taken.has_value(), c.fits);
  if (taken) {
    EXPECT_EQ(taken->data(), kBytes.data() + c.skip);
    EXPECT_EQ(taken->size(), c.take);
    EXPECT_EQ(reader.Offset(), c.skip + c.take);
  } else {
    EXPECT_EQ(reader.Offset(), c.skip);
  }
  auto sub = forSub.Sub(c.take);
  EXPECT_EQ(sub.has_value(), c.fits);
  if (sub) EXPECT_EQ(sub->Remaining(), c.take);
  EXPECT_EQ(forSkip.Skip(c.take), c.fits);
  const bool sumOverflows = c.take > ~UINTN{0} - c.skip;
  if (!sumOverflows) EXPECT_EQ(ByteReader{ByteSpan(kBytes)}.Seek(c.skip + c.take), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteReaderBounds,
                         ::testing::Values(BoundsCase{"nothing", 0, 0, true}, BoundsCase{"all", 0, 6, true},
                                           BoundsCase{"tail", 4, 2, true}, BoundsCase{"one_past", 4, 3, false},
                                           BoundsCase{"empty_at_end", 6, 0, true},
                                           BoundsCase{"huge", 1, ~UINTN{0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadAtTest, ReadsInsideAndRefusesOutside) {
  EXPECT_EQ(ReadAt<UINT16>(ByteSpan(kBytes), 4), 0x0605);
  EXPECT_EQ(ReadAt<UINT16>(ByteSpan(kBytes), 5), std::nullopt);
  EXPECT_EQ(ReadAt<UINT8>(ByteSpan(kBytes), 6), std::nullopt);
  EXPECT_EQ(ReadAt<UINT8>(ByteSpan(kBytes), ~UINTN{0}), std::nullopt);
}

}  // namespace
