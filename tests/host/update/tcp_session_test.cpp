#include "update/net/tcp_session.h"

#include <gtest/gtest.h>

#include "tests/firmware/firmware_test.h"
#include "tests/firmware/tcp4.h"

namespace {

class TcpSessionTest : public FirmwareTest {
 protected:
  FakeTcp4 tcp;
  TcpSession session;
  const TcpEndpoints endpoints = {{192, 0, 2, 10}, {255, 255, 255, 0}, {203, 0, 113, 7}};

  EFI_STATUS Connect(const EFI_IP4_IPCONFIG_DATA* routes = nullptr) {
    return session.Connect(fake.ImageHandle(), tcp.Card(), endpoints, routes);
  }
};

TEST_F(TcpSessionTest, ConnectsToTheServerOnPort80AndClosesGracefully) {
  EFI_IP4_ROUTE_TABLE table[] = {{{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{0, 0, 0, 0}}},
                                 {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{192, 0, 2, 1}}}};
  const EFI_IP4_IPCONFIG_DATA routes = {{{192, 0, 2, 10}}, {{255, 255, 255, 0}}, 2, table};
  ASSERT_EQ(Connect(&routes), EFI_SUCCESS);
  const EFI_TCP4_ACCESS_POINT& point = tcp.Config().AccessPoint;
  EXPECT_EQ(point.RemotePort, kHttpPort);
  EXPECT_EQ(point.RemoteAddress.Addr[0], 203);
  EXPECT_EQ(point.StationAddress.Addr[3], 10);
  EXPECT_EQ(point.SubnetMask.Addr[0], 255);
  EXPECT_EQ(point.StationPort, 0);
  EXPECT_TRUE(point.ActiveFlag);
  EXPECT_FALSE(point.UseDefaultAddress);
  EXPECT_EQ(tcp.Config().TimeToLive, 128);
  EXPECT_EQ(tcp.Options().ConnectionTimeout, 15u);
  EXPECT_EQ(tcp.Options().ReceiveBufferSize, 0xFFFFu);
  EXPECT_TRUE(tcp.Options().EnableNagle);
  EXPECT_FALSE(tcp.Options().EnableWindowScaling);
  ASSERT_EQ(tcp.Routes().size(), 1u);  // the entry without a gateway is skipped
  EXPECT_EQ(tcp.Routes()[0].GatewayAddress.Addr[3], 1);

  EXPECT_EQ(session.Disconnect(), EFI_SUCCESS);
  EXPECT_FALSE(tcp.LastCloseAborts());
  EXPECT_EQ(tcp.LiveChildren(), 0u);
  EXPECT_EQ(session.Disconnect(), EFI_NOT_STARTED);
}

TEST_F(TcpSessionTest, RefusedConnectionAndFailedRouteAreReturned) {
  tcp.ConnectResult = EFI_NO_RESPONSE;
  EXPECT_EQ(Connect(), EFI_NO_RESPONSE);
  // A second connect replaces the first child rather than leaking it.
  tcp.ConnectResult = EFI_SUCCESS;
  EXPECT_EQ(Connect(), EFI_SUCCESS);
  EXPECT_EQ(tcp.LiveChildren(), 1u);

  EFI_IP4_ROUTE_TABLE table[] = {{{{10, 0, 0, 0}}, {{255, 0, 0, 0}}, {{192, 0, 2, 1}}},
                                 {{{10, 1, 0, 0}}, {{255, 255, 0, 0}}, {{192, 0, 2, 2}}}};
  const EFI_IP4_IPCONFIG_DATA routes = {{{192, 0, 2, 10}}, {{255, 255, 255, 0}}, 2, table};
  tcp.FailRouteAt = 1;
  EXPECT_EQ(Connect(&routes), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(tcp.Routes().size(), 1u);
  EXPECT_EQ(session.Connect(fake.ImageHandle(), nullptr, endpoints, nullptr), EFI_ABORTED);
}

TEST_F(TcpSessionTest, SilentPeerEndsAtTheDeadlineWithTheTokenCancelled) {
  tcp.ConnectResult = std::nullopt;
  const UINT64 start = fake.Events().Now();
  EXPECT_EQ(Connect(), EFI_TIMEOUT);
  EXPECT_GE(fake.Events().Now() - start, kTcpWaitUnits);
  EXPECT_EQ(tcp.Cancelled(), 1u);

  // A close the peer never answers is cancelled too, and the child stays
  // with its owner, who destroys it at the end.
  tcp.ConnectResult = EFI_SUCCESS;
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  tcp.CloseResult = std::nullopt;
  EXPECT_EQ(session.Disconnect(), EFI_TIMEOUT);
  EXPECT_EQ(tcp.Cancelled(), 2u);
  EXPECT_TRUE(session.HasChild());
  tcp.CloseResult = EFI_DEVICE_ERROR;
  EXPECT_EQ(session.Disconnect(), EFI_DEVICE_ERROR);
  EXPECT_TRUE(session.HasChild());
}

// A stack that refuses to cancel is reset, so that no token it holds can
// complete into memory that is gone; the child can then be destroyed.
TEST_F(TcpSessionTest, ATokenThatCannotBeCancelledIsFlushedByAReset) {
  tcp.ConnectResult = std::nullopt;
  tcp.CancelRefused = true;
  EXPECT_EQ(Connect(), EFI_TIMEOUT);
  EXPECT_EQ(tcp.Resets(), 1u);
  EXPECT_EQ(tcp.Cancelled(), 0u);
  tcp.ConnectResult = EFI_SUCCESS;
  EXPECT_EQ(Connect(), EFI_SUCCESS);
  EXPECT_EQ(tcp.LiveChildren(), 1u);
}

}  // namespace
