// The transport's TCP connection against the fake TCP4 service: it connects
// from the card's own address to port 443, gives up on a silent server at
// its deadline with the token taken back, tries the next card after a
// refusal, and leaves no child behind.
#include "board/http/tcp4_stream.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/firmware/firmware_test.h"
#include "tests/firmware/tcp4.h"

namespace {

constexpr EFI_IPv4_ADDRESS kServer = {{192, 0, 2, 80}};
constexpr UINT16 kHttpsPort = 443;
constexpr UINT64 kUnitsPerSecond = 10'000'000;

class Tcp4StreamTest : public FirmwareTest {};

TEST_F(Tcp4StreamTest, ConnectsFromTheCardsAddressAndClosesAtTheEnd) {
  FakeTcp4 card;
  {
    Tcp4Stream stream;
    ASSERT_EQ(stream.Connect(kServer, kHttpsPort), EFI_SUCCESS);
    const EFI_TCP4_ACCESS_POINT& point = card.Config().AccessPoint;
    EXPECT_TRUE(point.UseDefaultAddress);
    EXPECT_TRUE(point.ActiveFlag);
    EXPECT_EQ(point.RemotePort, kHttpsPort);
    EXPECT_EQ(point.RemoteAddress.Addr[3], 80);
    EXPECT_EQ(card.LiveChildren(), 1U);
  }
  EXPECT_EQ(card.Closes(), 1U);
  EXPECT_FALSE(card.LastCloseAborts());
  EXPECT_EQ(card.LiveChildren(), 0U);
}

TEST_F(Tcp4StreamTest, ASilentServerEndsAtTheDeadlineWithTheTokenTakenBack) {
  FakeTcp4 card;
  card.ConnectResult = std::nullopt;
  Tcp4Stream stream;
  const UINT64 start = fake.Events().Now();
  EXPECT_EQ(stream.Connect(kServer, kHttpsPort), EFI_TIMEOUT);
  const UINT64 waited = fake.Events().Now() - start;
  EXPECT_GE(waited, 15 * kUnitsPerSecond);
  EXPECT_LT(waited, 16 * kUnitsPerSecond);
  EXPECT_EQ(card.Cancelled(), 1U);
  EXPECT_EQ(card.LiveChildren(), 0U);
  UINTN sent = 1;
  const UINT8 byte = 0;
  EXPECT_EQ(stream.Send(ByteSpan(&byte, 1), &sent), EFI_NOT_STARTED);
  EXPECT_EQ(sent, 0U);
}

TEST_F(Tcp4StreamTest, ARefusingCardIsLeftForTheNextOne) {
  auto refusing = std::make_unique<FakeTcp4>();
  refusing->ConnectResult = EFI_NO_RESPONSE;
  FakeTcp4 second;
  Tcp4Stream stream;
  EXPECT_EQ(stream.Connect(kServer, kHttpsPort), EFI_SUCCESS);
  EXPECT_EQ(refusing->LiveChildren(), 0U);
  EXPECT_EQ(second.LiveChildren(), 1U);
  Tcp4Stream alone;
  second.ConnectResult = EFI_NO_RESPONSE;
  EXPECT_EQ(alone.Connect(kServer, kHttpsPort), EFI_NO_RESPONSE);
}

}  // namespace
