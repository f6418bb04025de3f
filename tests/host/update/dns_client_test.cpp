#include "update/net/dns_client.h"

#include <gtest/gtest.h>

#include "tests/firmware/firmware_test.h"
#include "tests/firmware/udp4.h"
#include "update/net/client_addresses.h"
#include "update/net/dns_interface.h"

namespace {

// A DNS server that answers every query with one A record.
std::vector<UINT8> Answer(const std::vector<UINT8>& query, std::initializer_list<UINT8> address) {
  std::vector<UINT8> reply = query;
  reply[2] = 0x81;
  reply[3] = 0x80;
  reply[7] = 1;
  const std::vector<UINT8> record = {0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 60, 0, static_cast<UINT8>(address.size())};
  reply.insert(reply.end(), record.begin(), record.end());
  reply.insert(reply.end(), address);
  return reply;
}

class DnsClientTest : public FirmwareTest {
 protected:
  FakeUdp4 udp;
  DnsClient client;
  Ipv4Address gateway{};
  const DnsEndpoints endpoints = {{192, 0, 2, 10}, {255, 255, 255, 0}, {192, 0, 2, 53}};

  void TearDown() override {
    EXPECT_EQ(udp.Unrecycled(), 0u);
    FirmwareTest::TearDown();
  }
  void Connect(const EFI_IP4_IPCONFIG_DATA* routes = nullptr) {
    ASSERT_EQ(client.Connect(fake.ImageHandle(), udp.Card(), endpoints, routes, gateway), EFI_SUCCESS);
  }
};

TEST_F(DnsClientTest, ResolvesOverTheConfiguredChild) {
  EFI_IP4_ROUTE_TABLE table[] = {{{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{0, 0, 0, 0}}},
                                 {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{192, 0, 2, 1}}}};
  const EFI_IP4_IPCONFIG_DATA routes = {{{192, 0, 2, 10}}, {{255, 255, 255, 0}}, 2, table};
  Connect(&routes);
  EXPECT_EQ(udp.Config().RemotePort, kDnsPort);
  EXPECT_EQ(udp.Config().RemoteAddress.Addr[3], 53);
  EXPECT_EQ(udp.Config().StationAddress.Addr[3], 10);
  ASSERT_EQ(udp.Routes().size(), 1u);  // the entry without a gateway is skipped
  EXPECT_EQ(gateway, (Ipv4Address{192, 0, 2, 1}));
  udp.Reply = [](const std::vector<UINT8>& query) { return Answer(query, {203, 0, 113, 7}); };
  Ipv4Address address{};
  ASSERT_EQ(client.Resolve("update.norv.example", 0x4242, address), EFI_SUCCESS);
  EXPECT_EQ(address, (Ipv4Address{203, 0, 113, 7}));
  ASSERT_EQ(udp.Sent().size(), 1u);
  EXPECT_EQ(udp.Sent()[0][0], 0x42);
}

TEST_F(DnsClientTest, SilentServerTimesOutAndTheReceiveIsCancelled) {
  Connect();
  Ipv4Address address = {1, 1, 1, 1};
  const UINT64 start = fake.Events().Now();
  EXPECT_EQ(client.Resolve("update.norv.example", 1, address), EFI_TIMEOUT);
  EXPECT_GE(fake.Events().Now() - start, kDnsWaitUnits);
  EXPECT_EQ(udp.Cancelled(), 1u);
  EXPECT_EQ(address, (Ipv4Address{1, 1, 1, 1}));
  // A retry on the same child then works.
  udp.Reply = [](const std::vector<UINT8>& query) { return Answer(query, {203, 0, 113, 8}); };
  EXPECT_EQ(client.Resolve("update.norv.example", 2, address), EFI_SUCCESS);
}

TEST_F(DnsClientTest, RefusedAnswersAreNotSuccess) {
  Connect();
  Ipv4Address address = {1, 1, 1, 1};
  const std::pair<const char*, FakeUdp4::Server> servers[] = {
      {"other identifier",
       [](const std::vector<UINT8>& q) {
         auto reply = Answer(q, {9, 9, 9, 9});
         reply[0] ^= 1;
         return reply;
       }},
      {"address of 3 bytes", [](const std::vector<UINT8>& q) { return Answer(q, {9, 9, 9}); }},
      {"the query echoed", [](const std::vector<UINT8>& q) { return q; }},
  };
  for (const auto& [name, server] : servers) {
    udp.Reply = server;
    EXPECT_EQ(client.Resolve("update.norv.example", 7, address), kDnsResponseRefused) << name;
  }
  EXPECT_EQ(address, (Ipv4Address{1, 1, 1, 1}));
  EXPECT_EQ(client.Resolve("no..name", 7, address), EFI_INVALID_PARAMETER);
}

TEST_F(DnsClientTest, MissingDeviceOrChild) {
  EXPECT_EQ(client.Connect(fake.ImageHandle(), nullptr, endpoints, nullptr, gateway), EFI_ABORTED);
  Ipv4Address address{};
  EXPECT_EQ(client.Resolve("update.norv.example", 1, address), EFI_NOT_STARTED);
}

// The interface reads the consumer's end points, keeps the gateway for the
// HTTP set-up and the address found for the connection; a refused answer
// leaves the earlier address in place.
TEST_F(DnsClientTest, TheInterfaceSharesItsAddressesWithTheClient) {
  ClientAddresses() = {.DnsServerAddress = {192, 0, 2, 53}, .DnsStationAddress = {192, 0, 2, 10}};
  DNSProtocol dns = DnsInterface();
  dns.ImageHandle = fake.ImageHandle();
  DnsSession* session = nullptr;
  const EFI_IPv4_ADDRESS mask = {{255, 255, 255, 0}};
  ASSERT_EQ(dns.DNSInit(&dns, &session, &mask), EFI_SUCCESS);
  EFI_IP4_ROUTE_TABLE table[] = {{{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{192, 0, 2, 1}}}};
  EFI_IP4_IPCONFIG_DATA routes = {{{192, 0, 2, 10}}, {{255, 255, 255, 0}}, 1, table};
  ASSERT_EQ(dns.DNSConnect(&dns, udp.Card(), &routes, session), EFI_SUCCESS);
  EXPECT_EQ(udp.Config().RemoteAddress.Addr[3], 53);
  EXPECT_EQ(udp.Config().StationAddress.Addr[3], 10);
  EXPECT_EQ(ClientAddresses().GatewayAddress, (Ipv4Address{192, 0, 2, 1}));
  EXPECT_EQ(ClientAddresses().NetDeviceHandle, udp.Card());

  std::string asked;
  udp.Reply = [&](const std::vector<UINT8>& query) {
    asked.assign(query.begin() + 12, query.end());
    return Answer(query, {203, 0, 113, 9});
  };
  ASSERT_EQ(dns.DNS_GetIdxIPbyName(&dns, session), EFI_SUCCESS);
  EXPECT_NE(asked.find("update"), std::string::npos);
  EXPECT_EQ(ClientAddresses().ResolvedServerAddress, (Ipv4Address{203, 0, 113, 9}));
  udp.Reply = [](const std::vector<UINT8>& query) { return query; };
  EXPECT_EQ(dns.DNS_GetIPbyName(&dns, session, "preview.norv.example"), kDnsResponseRefused);
  EXPECT_EQ(ClientAddresses().ResolvedServerAddress, (Ipv4Address{203, 0, 113, 9}));
  ReleaseDnsSession(session);
  ClientAddresses() = {};
}

}  // namespace
