#include "update/net/pppoe_client.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/firmware/firmware_test.h"
#include "tests/firmware/managed_network.h"
#include "tests/host/update/net_peer.h"
#include "update/net/pppoe_interface.h"

namespace {

using Frame = FakeManagedNetwork::Frame;

const MacAddress kCardMac = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

// A concentrator that offers the "BIOS" service, asks for PAP, checks the
// password and gives the client 10.0.0.42 with DNS 10.0.0.53.
struct Concentrator {
  std::string Password = "secret";
  bool Answers = true;

  static std::vector<Tag> Echo(const PppoeHeader& header) {
    auto tags = ParseDiscoveryTags(header.Payload, Bytes("BIOS")).value_or(DiscoveryTags{});
    return {{PppoeTag::ServiceName, Bytes("BIOS")},
            {PppoeTag::AcName, Bytes("ac")},
            {PppoeTag::HostUniq, HostUniqValue(tags.HostUniq)}};
  }

  std::vector<Frame> OnPpp(const PppPacket& packet) const {
    if (packet.Protocol == 0xC021 && packet.Code == 1) {
      return {SessionFrame(0xC021, 2, packet.Identifier, {packet.Data.begin(), packet.Data.end()}),
              SessionFrame(0xC021, 1, 0x70, {1, 4, 0x05, 0xD4, 3, 4, 0xC0, 0x23, 5, 6, 9, 8, 7, 6})};
    }
    if (packet.Protocol == 0xC023 && packet.Code == 1) {
      const UINTN nameSize = packet.Data[0];
      const std::string password(packet.Data.begin() + 2 + nameSize, packet.Data.end());
      if (password != Password) return {SessionFrame(0xC023, 3, packet.Identifier, {0})};
      return {SessionFrame(0xC023, 2, packet.Identifier, {0}), SessionFrame(0x8021, 1, 0x71, {3, 6, 10, 0, 0, 1})};
    }
    if (packet.Protocol == 0x8021 && packet.Code == 1) {
      if (packet.Data[2] == 0) {
        return {SessionFrame(0x8021, 3, packet.Identifier,
                             {3, 6, 10, 0, 0, 42, 129, 6, 10, 0, 0, 53, 131, 6, 10, 0, 0, 54})};
      }
      return {SessionFrame(0x8021, 2, packet.Identifier, {packet.Data.begin(), packet.Data.end()})};
    }
    return {};
  }

  std::vector<Frame> operator()(const Frame& sent) const {
    if (!Answers) return {};
    auto header = ParsePppoeFrame(sent);
    if (!header) return {};
    switch (static_cast<PppoeCode>(header->Code)) {
      case PppoeCode::Padi:
        return {DiscoveryFrame(PppoeCode::Pado, kServerMac, Echo(*header), 0, kCardMac)};
      case PppoeCode::Padr:
        return {DiscoveryFrame(PppoeCode::Pads, kServerMac, Echo(*header), kSessionId, kCardMac)};
      case PppoeCode::Session:
        if (auto packet = ParsePppPacket(header->Payload)) return OnPpp(*packet);
        return {};
      default:
        return {};
    }
  }
};

class PppoeClientTest : public FirmwareTest {
 protected:
  FakeManagedNetwork card;
  Concentrator concentrator;

  void SetUp() override {
    card.Peer = [this](const Frame& sent) { return concentrator(sent); };
  }
  std::string DebugLog() {
    std::string log;
    for (const auto& write : fake.Hardware().PortWrites()) {
      if (write.port == kDebugPort) log += static_cast<char>(write.value);
    }
    return log;
  }
  void ForgetPublished() {
    void* record = nullptr;
    if (BootServices().LocateProtocol(&NORV_PPPOE_DATA_GUID, nullptr, &record) != EFI_SUCCESS) return;
    EFI_HANDLE handle = fake.ImageHandle();
    ASSERT_EQ(BootServices().UninstallProtocolInterface(handle, &NORV_PPPOE_DATA_GUID, record), EFI_SUCCESS);
    FreePoolBlock(record);
  }
};

TEST_F(PppoeClientTest, PapLoginOpensTheSessionAndPublishesIt) {
  {
    PppoeClient client;
    ASSERT_EQ(client.Init(fake.ImageHandle(), card.Card(), {.Name = "user", .Password = "secret"}), EFI_SUCCESS);
    ASSERT_EQ(client.Discovery(), EFI_SUCCESS);
    EXPECT_EQ(card.Filter(), kEtherTypeSession);
    Ipv4Address local{};
    Ipv4Address dns{};
    ASSERT_EQ(client.Session(local, dns), EFI_SUCCESS);
    EXPECT_EQ(local, (Ipv4Address{10, 0, 0, 42}));
    EXPECT_EQ(dns, (Ipv4Address{10, 0, 0, 53}));
    void* found = nullptr;
    ASSERT_EQ(BootServices().LocateProtocol(&NORV_PPPOE_DATA_GUID, nullptr, &found), EFI_SUCCESS);
    const auto* record = static_cast<const NorvPppoeData*>(found);
    EXPECT_EQ(record->Valid, 1);
    EXPECT_EQ(record->ServerAddress[5], kServerMac[5]);
    EXPECT_EQ(record->SessionId[0], kSessionId & 0xFF);
    EXPECT_EQ(record->EtherType[0], 0x64);
    ASSERT_EQ(client.Stop(), EFI_SUCCESS);
    EXPECT_EQ(record->Valid, 0);
    EXPECT_EQ(ParsePppoeFrame(card.Sent().back()).value_or(PppoeHeader{}).Code, static_cast<UINT8>(PppoeCode::Padt));
  }
  EXPECT_EQ(card.LiveChildren(), 0u);
  EXPECT_EQ(card.Unrecycled(), 0u);
  EXPECT_EQ(DebugLog().find("secret"), std::string::npos);
  ForgetPublished();
}

TEST_F(PppoeClientTest, NoConcentratorFailsAfterSixPadis) {
  concentrator.Answers = false;
  PppoeClient client;
  ASSERT_EQ(client.Init(fake.ImageHandle(), card.Card(), {.Name = "user", .Password = "secret"}), EFI_SUCCESS);
  const UINT64 start = fake.Events().Now();
  EXPECT_EQ(client.Discovery(), EFI_UNSUPPORTED);
  EXPECT_EQ(card.Sent().size(), 6u);
  EXPECT_LE(fake.Events().Now() - start, 8 * 10'000'000ull);
}

TEST_F(PppoeClientTest, WrongPasswordIsRefusedInBoundedTime) {
  concentrator.Password = "other";
  PppoeClient client;
  ASSERT_EQ(client.Init(fake.ImageHandle(), card.Card(), {.Name = "user", .Password = "secret"}), EFI_SUCCESS);
  ASSERT_EQ(client.Discovery(), EFI_SUCCESS);
  Ipv4Address local{};
  Ipv4Address dns{};
  EXPECT_EQ(client.Session(local, dns), EFI_INVALID_PARAMETER);
  EXPECT_EQ(DebugLog().find("secret"), std::string::npos);
}

TEST_F(PppoeClientTest, SilentPeerAfterDiscoveryEndsByTheDeadline) {
  PppoeClient client;
  ASSERT_EQ(client.Init(fake.ImageHandle(), card.Card(), {.Name = "user", .Password = "secret"}), EFI_SUCCESS);
  ASSERT_EQ(client.Discovery(), EFI_SUCCESS);
  concentrator.Answers = false;
  Ipv4Address local{};
  Ipv4Address dns{};
  EXPECT_EQ(client.Session(local, dns), EFI_UNSUPPORTED);
}

TEST_F(PppoeClientTest, ShortOrOversizedFramesAreDroppedAndRecycled) {
  PppoeClient client;
  ASSERT_EQ(client.Init(fake.ImageHandle(), card.Card(), {.Name = "user", .Password = "secret"}), EFI_SUCCESS);
  Frame runt(kCardMac.begin(), kCardMac.end());
  runt.insert(runt.end(), kServerMac.begin(), kServerMac.end());
  runt.push_back(0x88);
  runt.push_back(0x63);
  runt.push_back(0x11);  // under the PPPoE header
  card.Inject(runt);
  Frame huge = DiscoveryFrame(PppoeCode::Pado, kServerMac, {}, 0, kCardMac);
  huge.resize(1600, 0);
  card.Inject(huge);
  ASSERT_EQ(client.Discovery(), EFI_SUCCESS);  // the real offer still gets through
  EXPECT_EQ(card.Unrecycled(), 0u);
}

TEST_F(PppoeClientTest, TheInterfaceFillsTheRecordAndBoundsTheLoginFields) {
  PPPOEProtocol pppoe = PppoeInterface();
  pppoe.ImageHandle = fake.ImageHandle();
  NetworkConfigRecord config{};
  // A name that fills its field without a terminator is read as 40 characters.
  std::fill_n(config.Login_Name, kLoginFieldCapacity, 'u');
  std::ranges::copy(std::string_view("secret"), config.Login_Password);
  PppoeClient* service = nullptr;
  EXPECT_EQ(pppoe.PPPOEInit(&pppoe, nullptr, &service, &config), EFI_ABORTED);
  ASSERT_EQ(pppoe.PPPOEInit(&pppoe, card.Card(), &service, &config), EFI_SUCCESS);
  EXPECT_EQ(config.LoginNameLength, kLoginCapacity);
  EXPECT_EQ(config.LoginPasswordLength, 6);
  EXPECT_EQ(config.MRU, 1492);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(config.ServiceName), config.ServiceNameLength), "BIOS");
  ASSERT_EQ(pppoe.Discovery(&pppoe, service), EFI_SUCCESS);
  EFI_IPv4_ADDRESS local{};
  EFI_IPv4_ADDRESS dns{};
  ASSERT_EQ(pppoe.Session(&pppoe, service, &local, &dns), EFI_SUCCESS);
  EXPECT_EQ(local.Addr[3], 42);
  EXPECT_EQ(dns.Addr[3], 53);
  EXPECT_EQ(pppoe.PPPOE_Stop(&pppoe, service), EFI_SUCCESS);
  ReleasePppoeService(service);
  EXPECT_EQ(card.LiveChildren(), 0u);
  ForgetPublished();
}

}  // namespace
