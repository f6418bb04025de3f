#include <gtest/gtest.h>

#include "tests/host/update/net_peer.h"
#include "update/net/md5.h"

namespace {

constexpr UINT16 kLcp = 0xC021;
constexpr UINT16 kPap = 0xC023;
constexpr UINT16 kChap = 0xC223;
constexpr UINT16 kIpcp = 0x8021;

UINT32 CountingRandom() {
  static UINT32 value = 0x1000;
  return ++value;
}

std::vector<UINT8> Magic(UINT32 value) {
  return {5,
          6,
          static_cast<UINT8>(value >> 24),
          static_cast<UINT8>(value >> 16),
          static_cast<UINT8>(value >> 8),
          static_cast<UINT8>(value)};
}

std::vector<UINT8> Join(std::initializer_list<std::vector<UINT8>> parts) {
  std::vector<UINT8> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<UINT8> kMru = {1, 4, 0x05, 0xD4};
const std::vector<UINT8> kAuthPap = {3, 4, 0xC0, 0x23};
const std::vector<UINT8> kAuthChapMd5 = {3, 5, 0xC2, 0x23, 5};

// A link already in session, with the peer's side played by the test.
class SessionTest : public ::testing::Test {
 protected:
  DebugCapture debug;
  RecordingSink sink;
  PppoeLink link{kClientMac, Bytes("BIOS"), {.Name = "user", .Password = "secret"}, kDefaultMru, CountingRandom, sink};
  UINT64 now = 0;

  void SetUp() override {
    link.StartDiscovery();
    Peer(DiscoveryFrame(PppoeCode::Pado, kServerMac,
                        {{PppoeTag::ServiceName, Bytes("BIOS")},
                         {PppoeTag::AcName, Bytes("ac")},
                         {PppoeTag::HostUniq, HostUniqValue(link.Discovery().HostUniq())}}),
         kEtherTypeDiscovery);
    Peer(DiscoveryFrame(
             PppoeCode::Pads, kServerMac,
             {{PppoeTag::ServiceName, Bytes("BIOS")}, {PppoeTag::HostUniq, HostUniqValue(link.Discovery().HostUniq())}},
             kSessionId),
         kEtherTypeDiscovery);
    ASSERT_EQ(link.BeginSession(now), EFI_SUCCESS);
    sink.Frames.clear();
  }
  void Peer(const std::vector<UINT8>& frame, UINT16 type = kEtherTypeSession) { link.OnFrame(type, frame); }
  void Send(UINT16 protocol, UINT8 code, UINT8 id, const std::vector<UINT8>& data) {
    Peer(SessionFrame(protocol, code, id, data));
  }
  std::optional<EFI_STATUS> Advance(UINT64 step = 10) { return link.AdvanceSession(now += step); }
  PppPacket Sent(UINTN fromEnd = 0) const { return SentPacket(sink.Frames[sink.Frames.size() - 1 - fromEnd]); }

  // LCP opened: our request acknowledged, the peer's accepted.
  void OpenLcp(const std::vector<UINT8>& auth) {
    Send(kLcp, 1, 7, Join({kMru, auth, Magic(0xCAFEF00D)}));
    ASSERT_EQ(Sent().Code, 2);
    EXPECT_EQ(link.Ppp().Lcp(), PppState::AckSent);
    Send(kLcp, 2, 1, {});
    ASSERT_EQ(link.Ppp().Lcp(), PppState::Opened);
    EXPECT_FALSE(Advance());
  }
  void OpenIpcp() {
    ASSERT_EQ(Sent().Protocol, kIpcp);
    Send(kIpcp, 1, 9, {3, 6, 10, 0, 0, 1});
    EXPECT_EQ(Sent().Code, 2);
    Send(kIpcp, 3, Sent(1).Identifier, {3, 6, 10, 0, 0, 42, 129, 6, 10, 0, 0, 53, 131, 6, 10, 0, 0, 54});
    EXPECT_EQ(Sent().Protocol, kIpcp);
    EXPECT_EQ(Sent().Code, 1);
    Send(kIpcp, 2, Sent().Identifier,
         Sent().Data.size() ? std::vector<UINT8>(Sent().Data.begin(), Sent().Data.end()) : std::vector<UINT8>{});
  }
};

TEST_F(SessionTest, PapLoginReachesIpcpWithOurOwnAddress) {
  OpenLcp(kAuthPap);
  const PppPacket request = Sent();
  ASSERT_EQ(request.Protocol, kPap);
  const std::vector<UINT8> expected = {4, 'u', 's', 'e', 'r', 6, 's', 'e', 'c', 'r', 'e', 't'};
  EXPECT_TRUE(std::ranges::equal(request.Data, expected));
  Send(kPap, 2, request.Identifier, {0});
  EXPECT_FALSE(Advance());
  OpenIpcp();
  EXPECT_EQ(Advance(), EFI_SUCCESS);
  // The peer's own address 10.0.0.1 was acknowledged, never taken as ours.
  EXPECT_EQ(link.Ppp().Address(), (Ipv4Address{10, 0, 0, 42}));
  EXPECT_EQ(link.Ppp().PrimaryDns(), (Ipv4Address{10, 0, 0, 53}));
  EXPECT_EQ(debug.Log().find("secret"), std::string::npos);
}

TEST_F(SessionTest, ChapResponseIsMd5OfIdentifierSecretAndChallenge) {
  OpenLcp(kAuthChapMd5);
  const std::vector<UINT8> challenge = {0xDE, 0xAD, 0xBE, 0xEF};
  Send(kChap, 1, 0x33, Join({{4}, challenge, Bytes("ac")}));
  const PppPacket response = Sent();
  ASSERT_EQ(response.Protocol, kChap);
  EXPECT_EQ(response.Code, 2);
  EXPECT_EQ(response.Identifier, 0x33);
  const UINT8 id = 0x33;
  const Md5Value digest = Md5Digest({ByteSpan(&id, 1), Bytes("secret"), challenge});
  EXPECT_EQ(response.Data[0], 16);
  EXPECT_TRUE(std::ranges::equal(response.Data.subspan(1, 16), digest));
  EXPECT_TRUE(std::ranges::equal(response.Data.subspan(17), Bytes("user")));
  // Success and the peer's IPCP request in one burst still move on.
  Send(kChap, 3, 0x33, {});
  Send(kIpcp, 1, 9, {3, 6, 10, 0, 0, 1});
  EXPECT_FALSE(Advance());
  EXPECT_EQ(Sent().Protocol, kIpcp);
}

TEST_F(SessionTest, RefusedLoginEndsWithInvalidParameter) {
  OpenLcp(kAuthPap);
  Send(kPap, 3, Sent().Identifier, {0});
  EXPECT_EQ(Advance(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(link.Discovery().Error(), LinkError::Pap);
}

TEST_F(SessionTest, SilentPeerEndsEachWaitByItsDeadline) {
  EXPECT_FALSE(Advance(kSessionStepTimeoutMs - 10));
  EXPECT_EQ(Advance(20), EFI_UNSUPPORTED);
}

TEST_F(SessionTest, PeerWithoutAuthenticationGoesStraightToIpcp) {
  OpenLcp({});
  EXPECT_FALSE(Advance());
  EXPECT_EQ(Sent().Protocol, kIpcp);
}

TEST_F(SessionTest, LcpOptionChecks) {
  Send(kLcp, 1, 7, Join({kMru, Magic(link.Ppp().Magic())}));
  PppPacket nak = Sent();
  EXPECT_EQ(nak.Code, 3);
  EXPECT_EQ(nak.Data[0], 5);
  EXPECT_NE(nak.Data[2] << 24 | nak.Data[3] << 16 | nak.Data[4] << 8 | nak.Data[5], link.Ppp().Magic());
  Send(kLcp, 1, 8, {3, 4, 0xC2, 0x27});  // an authentication protocol not known here
  nak = Sent();
  EXPECT_EQ(nak.Code, 3);
  EXPECT_TRUE(std::ranges::equal(nak.Data, kAuthPap));
  Send(kLcp, 1, 9, {0x42, 3, 1, 1, 4, 0, 0});  // unknown option rejected as it came
  EXPECT_EQ(Sent().Code, 4);
  EXPECT_TRUE(std::ranges::equal(Sent().Data, std::vector<UINT8>{0x42, 3, 1}));
  EXPECT_EQ(link.Ppp().Lcp(), PppState::ReqSent);
}

TEST_F(SessionTest, MalformedPacketsAreDroppedWithoutReply) {
  const std::vector<std::vector<UINT8>> frames = {
      SessionFrame(kLcp, 1, 1, {1, 1, 0, 0}),  // option length below 2
      SessionFrame(kLcp, 1, 1, {1, 9, 0, 0}),  // option beyond the packet
      SessionFrame(kLcp, 9, 1, {0, 0}),        // Echo-Request under 8 bytes
      SessionFrame(kIpcp, 1, 1, {3, 0}),
  };
  for (const auto& frame : frames) Peer(frame);
  auto overlong = SessionFrame(kLcp, 1, 1, {});
  overlong[25] = 0x40;  // PPP length beyond the frame
  Peer(overlong);
  auto stranger = SessionFrame(kLcp, 5, 1, {}, kStrangerMac);
  Peer(stranger);
  EXPECT_TRUE(sink.Frames.empty());
  EXPECT_EQ(link.Ppp().Lcp(), PppState::ReqSent);
}

TEST_F(SessionTest, EchoCodeAndProtocolRejects) {
  OpenLcp(kAuthPap);
  Send(kLcp, 9, 0x50, {0, 0, 0, 0, 'p', 'i', 'n', 'g'});
  PppPacket reply = Sent();
  EXPECT_EQ(reply.Code, 10);
  EXPECT_EQ(reply.Data.size(), 8u);
  EXPECT_TRUE(std::ranges::equal(reply.Data.subspan(4), Bytes("ping")));
  Send(kLcp, 0x33, 0x51, {1, 2});
  EXPECT_EQ(Sent().Code, 7);
  EXPECT_EQ(Sent().Data.size(), 6u);
  const UINTN before = sink.Frames.size();
  Peer(SessionFrame(0x0021, 0x45, 0, {}));  // IPv4 is ignored
  EXPECT_EQ(sink.Frames.size(), before);
  Send(0x80FD, 1, 0x52, {});
  EXPECT_EQ(Sent().Code, 8);
  EXPECT_EQ(Sent().Data[0] << 8 | Sent().Data[1], 0x80FD);
}

TEST_F(SessionTest, IpcpRejectsOfDnsAndOfTheAddress) {
  OpenLcp({});
  EXPECT_FALSE(Advance());
  const PppPacket request = Sent();
  EXPECT_EQ(request.Data.size(), 18u);
  Send(kIpcp, 4, request.Identifier, {129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0});
  EXPECT_EQ(Sent().Data.size(), 6u);  // asked again, for the address only
  Send(kIpcp, 4, Sent().Identifier, {3, 6, 0, 0, 0, 0});
  EXPECT_EQ(link.Ppp().Ipcp(), PppState::Stopped);
  EXPECT_EQ(link.Ppp().Lcp(), PppState::Stopped);
  link.OnTimer();
  EXPECT_EQ(Advance(), EFI_UNSUPPORTED);
}

TEST(Md5Test, KnownDigests) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, hex] : vectors) {
    const Md5Value digest = Md5Digest({Bytes(text)});
    std::string got;
    for (UINT8 byte : digest) {
      got += "0123456789abcdef"[byte >> 4];
      got += "0123456789abcdef"[byte & 0xF];
    }
    EXPECT_EQ(got, hex);
  }
}

}  // namespace
