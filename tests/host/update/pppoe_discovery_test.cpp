#include <gtest/gtest.h>

#include "tests/host/update/net_peer.h"

namespace {

UINT32 FixedRandom() { return 0x11223344; }

class DiscoveryTest : public ::testing::Test {
 protected:
  DebugCapture debug;
  RecordingSink sink;
  PppoeLink link{kClientMac, Bytes("BIOS"), {.Name = "user", .Password = "secret"}, kDefaultMru, FixedRandom, sink};

  std::vector<Tag> GoodTags() const {
    return {{PppoeTag::ServiceName, Bytes("BIOS")},
            {PppoeTag::AcName, Bytes("ac")},
            {PppoeTag::HostUniq, HostUniqValue(link.Discovery().HostUniq())}};
  }
  void Offer(const std::vector<Tag>& tags, const MacAddress& from = kServerMac) {
    link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pado, from, tags));
  }
  void Confirm(const MacAddress& from = kServerMac, std::vector<UINT8> service = Bytes("BIOS")) {
    link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pads, from,
                                                     {{PppoeTag::ServiceName, service},
                                                      {PppoeTag::HostUniq, HostUniqValue(link.Discovery().HostUniq())}},
                                                     kSessionId));
  }
};

TEST_F(DiscoveryTest, PadiCarriesServiceNameAndHostUniq) {
  link.StartDiscovery();
  ASSERT_EQ(sink.Frames.size(), 1u);
  const PppoeHeader padi = sink.Last();
  EXPECT_EQ(padi.Destination, kBroadcastMac);
  EXPECT_EQ(padi.Source, kClientMac);
  EXPECT_EQ(padi.Code, static_cast<UINT8>(PppoeCode::Padi));
  const auto parsed = ParseDiscoveryTags(padi.Payload, Bytes("BIOS"));
  ASSERT_TRUE(parsed.has_value());
  const DiscoveryTags tags = parsed.value_or(DiscoveryTags{});
  EXPECT_TRUE(tags.ServiceNameMatched);
  EXPECT_EQ(tags.HostUniq, 1u);
}

TEST_F(DiscoveryTest, SilentNetworkGivesSixPadisThenFails) {
  link.StartDiscovery();
  for (int tick = 0; tick < 10; ++tick) link.OnTimer();
  EXPECT_EQ(sink.Frames.size(), 6u);
  EXPECT_EQ(link.Discovery().Error(), LinkError::Discovery);
  EXPECT_EQ(link.Discovery().State(), PppoeState::Idle);
}

TEST_F(DiscoveryTest, OfferAndConfirmOpenTheSessionAndStartLcp) {
  link.StartDiscovery();
  Offer(GoodTags());
  ASSERT_EQ(link.Discovery().State(), PppoeState::PadrSent);
  const PppoeHeader padr = sink.Last();
  EXPECT_EQ(padr.Destination, kServerMac);
  EXPECT_EQ(padr.Code, static_cast<UINT8>(PppoeCode::Padr));
  Confirm();
  EXPECT_EQ(link.Discovery().State(), PppoeState::Session);
  EXPECT_EQ(link.Discovery().SessionId(), kSessionId);
  EXPECT_EQ(link.Ppp().Lcp(), PppState::ReqSent);
}

TEST_F(DiscoveryTest, BadOffersAreIgnoredAndPadiResent) {
  auto tags = GoodTags();
  const std::vector<std::pair<const char*, std::vector<Tag>>> offers = {
      {"no AC-Name", {tags[0], tags[2]}},
      {"no Host-Uniq", {tags[0], tags[1]}},
      {"Host-Uniq of 3 bytes", {tags[0], tags[1], {PppoeTag::HostUniq, {1, 0, 0}}}},
      {"other Host-Uniq", {tags[0], tags[1], {PppoeTag::HostUniq, HostUniqValue(99)}}},
      {"error tag", {tags[0], tags[1], tags[2], {PppoeTag::GenericError, {}}}},
      {"other service", {{PppoeTag::ServiceName, Bytes("ISP")}, tags[1], tags[2]}},
  };
  for (const auto& [name, offer] : offers) {
    SCOPED_TRACE(name);
    RecordingSink localSink;
    PppoeLink fresh{kClientMac, Bytes("BIOS"), {}, kDefaultMru, FixedRandom, localSink};
    fresh.StartDiscovery();
    std::vector<Tag> adjusted = offer;
    fresh.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pado, kServerMac, adjusted));
    EXPECT_EQ(fresh.Discovery().State(), PppoeState::PadiSent);
    fresh.OnTimer();
    EXPECT_EQ(localSink.Last().Code, static_cast<UINT8>(PppoeCode::Padi));
  }
  link.StartDiscovery();
  link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pado, kServerMac, GoodTags(), 0, kBroadcastMac));
  link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pado, kServerMac, GoodTags(), 7));
  EXPECT_EQ(link.Discovery().State(), PppoeState::PadiSent);
}

TEST_F(DiscoveryTest, LongCookieIsEchoedInFullWithinTheFrame) {
  link.StartDiscovery();
  auto tags = GoodTags();
  // The largest cookie a PADO can carry, far beyond a small fixed frame.
  const std::vector<UINT8> cookie(1458, 0xC0);
  tags.push_back({PppoeTag::AcCookie, cookie});
  Offer(tags);
  ASSERT_EQ(link.Discovery().State(), PppoeState::PadrSent);
  const auto padr = ParseDiscoveryTags(sink.Last().Payload, Bytes("BIOS")).value_or(DiscoveryTags{});
  EXPECT_TRUE(std::ranges::equal(padr.AcCookie.value_or(ByteSpan{}), cookie));
}

TEST_F(DiscoveryTest, OnlyTheConcentratorMayConfirmOrEndTheSession) {
  link.StartDiscovery();
  Offer(GoodTags());
  Confirm(kStrangerMac);
  EXPECT_EQ(link.Discovery().State(), PppoeState::PadrSent);
  Confirm();
  ASSERT_EQ(link.Discovery().State(), PppoeState::Session);
  link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Padt, kStrangerMac, {}, kSessionId));
  link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Padt, kServerMac, {}, 0x0100));
  EXPECT_EQ(link.Discovery().State(), PppoeState::Session);
  link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Padt, kServerMac, {}, kSessionId));
  EXPECT_EQ(link.Discovery().State(), PppoeState::PadtReceived);
  EXPECT_EQ(link.Discovery().Error(), LinkError::Discovery);
}

TEST_F(DiscoveryTest, ForeignServiceInConfirmationEndsWithPadt) {
  link.StartDiscovery();
  Offer(GoodTags());
  Confirm(kServerMac, Bytes("ISP"));
  EXPECT_EQ(sink.Last().Code, static_cast<UINT8>(PppoeCode::Padt));
  EXPECT_EQ(link.Discovery().Error(), LinkError::Discovery);
  EXPECT_EQ(link.Discovery().State(), PppoeState::Idle);
}

TEST(PppoeFrameTest, MalformedFramesAndTagListsAreRefused) {
  DebugCapture debug;
  auto frame = DiscoveryFrame(PppoeCode::Pado, kServerMac, {{PppoeTag::AcName, Bytes("ac")}});
  EXPECT_TRUE(ParsePppoeFrame(frame));
  EXPECT_FALSE(ParsePppoeFrame(ByteSpan(frame).first(19)));
  auto cut = frame;
  cut.pop_back();  // payload length beyond the bytes received
  EXPECT_FALSE(ParsePppoeFrame(cut));
  auto version = frame;
  version[14] = 0x12;
  EXPECT_FALSE(ParsePppoeFrame(version));
  const std::vector<std::vector<UINT8>> badTags = {
      {0x01, 0x02, 0x00},              // under a tag header
      {0x01, 0x02, 0x00, 0x05, 'a'},   // longer than what remains
      {0x00, 0x00, 0x00, 0x01, 0x00},  // End-Of-List with a length
  };
  for (const auto& tags : badTags) EXPECT_FALSE(ParseDiscoveryTags(tags, {}));
  const std::vector<UINT8> ended = {0x01, 0x02, 0x00, 0x01, 'a', 0x00, 0x00, 0x00, 0x00, 0xEE};
  EXPECT_TRUE(ParseDiscoveryTags(ended, {}));
}

}  // namespace
