#include "update/net/http_client.h"

#include <gtest/gtest.h>

#include "tests/firmware/firmware_test.h"
#include "tests/firmware/tcp4.h"
#include "update/net/client_addresses.h"

namespace {

class HttpClientTest : public FirmwareTest {
 protected:
  FakeTcp4 tcp;
  HTTPProtocol http = HttpInterface();
  HttpSession* session = nullptr;

  void SetUp() override {
    FirmwareTest::SetUp();
    http.ImageHandle = fake.ImageHandle();
    const EFI_IPv4_ADDRESS station = {{192, 0, 2, 10}};
    const EFI_IPv4_ADDRESS mask = {{255, 255, 255, 0}};
    ASSERT_EQ(http.HTTPInit(&http, &session, &station, &mask), EFI_SUCCESS);
  }
  void TearDown() override {
    ReleaseHttpSession(session);
    ClientAddresses() = {};
    FirmwareTest::TearDown();
  }
};

TEST_F(HttpClientTest, ConnectsToTheResolvedServerAndDisconnects) {
  ClientAddresses().ResolvedServerAddress = {203, 0, 113, 7};
  EFI_IP4_ROUTE_TABLE table[] = {{{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{192, 0, 2, 1}}}};
  EFI_IP4_IPCONFIG_DATA routes = {{{192, 0, 2, 10}}, {{255, 255, 255, 0}}, 1, table};
  ASSERT_EQ(http.HTTPConnect(&http, tcp.Card(), &routes, session), EFI_SUCCESS);
  EXPECT_EQ(tcp.Config().AccessPoint.RemoteAddress.Addr[3], 7);
  EXPECT_EQ(tcp.Config().AccessPoint.StationAddress.Addr[3], 10);
  EXPECT_EQ(tcp.Config().AccessPoint.SubnetMask.Addr[2], 255);
  EXPECT_EQ(ClientAddresses().NetDeviceHandle, tcp.Card());
  EXPECT_EQ(session->RouteInfo, &routes);
  // Unlike the DNS connection, the HTTP one leaves the gateway alone.
  EXPECT_EQ(ClientAddresses().GatewayAddress, (Ipv4Address{}));
  EXPECT_EQ(http.HTTP_Disconnect(&http, session), EFI_SUCCESS);
  EXPECT_EQ(tcp.LiveChildren(), 0u);
  EXPECT_EQ(http.HTTPConnect(&http, nullptr, nullptr, session), EFI_ABORTED);
}

TEST_F(HttpClientTest, ListsTheCardsWithTcp) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_EQ(http.DeviceHandle(&http, &count, &handles), EFI_SUCCESS);
  PoolPtr<EFI_HANDLE> owned(handles);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], tcp.Card());
  EXPECT_EQ(std::u16string_view(http.DownloadFileName), u"\\Download.zip");
}

TEST_F(HttpClientTest, TextToAddressTakesNoInterface) {
  const std::pair<const char16_t*, EFI_IPv4_ADDRESS> cases[] = {
      {u"255.255.255.255", {{255, 255, 255, 255}}},
      {u" 10.0.0.1", {{10, 0, 0, 1}}},
      {u"256.1.1.1", {{9, 9, 9, 9}}},
      {u"1.2.3", {{9, 9, 9, 9}}},
      {u"1..2.3", {{9, 9, 9, 9}}},
      {u"1.2.3.4x", {{9, 9, 9, 9}}},
  };
  for (const auto& [text, expected] : cases) {
    EFI_IPv4_ADDRESS address = {{9, 9, 9, 9}};
    EXPECT_EQ(http.HTTP_StrToIp(text, &address), EFI_SUCCESS);
    EXPECT_EQ(std::to_array(address.Addr), std::to_array(expected.Addr)) << static_cast<int>(text[0]);
  }
}

}  // namespace
