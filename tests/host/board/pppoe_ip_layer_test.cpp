// The board's IP layer for PPPoE through the card's own members, as the
// managed network calls them: IPv4 goes out in the published session and
// comes back out of it, only from the concentrator and for this session;
// ARP is answered on the link's behalf; PPPoE frames pass for the network
// client to judge; without a valid record nothing changes.
#include "board/net/pppoe_ip_layer.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "board/net/session_frames.h"
#include "platform/board/pppoe_data.h"
#include "platform/owned.h"
#include "platform/uefi/simple_network.h"
#include "tests/firmware/firmware_test.h"

namespace {

using Frame = std::vector<UINT8>;

const MacBytes kCardMac = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
const MacBytes kPeerMac = {0x52, 0x54, 0x00, 0xAA, 0xBB, 0xCC};
const MacBytes kStrangerMac = {0x52, 0x54, 0x00, 0x66, 0x66, 0x66};
const MacBytes kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr UINT8 kSession[] = {0x2A, 0x01};

// A card that writes the media header when asked to, puts every frame on
// its wire, gives each buffer back on the next GetStatus, and receives the
// frames a test queues.
struct FakeCard {
  EFI_SIMPLE_NETWORK_PROTOCOL snp{};
  std::vector<Frame> wire;
  std::deque<void*> done;
  std::deque<Frame> incoming;

  FakeCard() {
    snp.GetStatus = GetStatus;
    snp.Transmit = Transmit;
    snp.Receive = Receive;
  }

  static FakeCard& Of(EFI_SIMPLE_NETWORK_PROTOCOL* self) { return *reinterpret_cast<FakeCard*>(self); }

  static EFI_STATUS EFIAPI GetStatus(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINT32* interrupt, void** txBuf) {
    FakeCard& card = Of(self);
    if (interrupt != nullptr) *interrupt = 0;
    if (txBuf == nullptr) return EFI_SUCCESS;
    *txBuf = nullptr;
    if (!card.done.empty()) {
      *txBuf = card.done.front();
      card.done.pop_front();
    }
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Transmit(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN headerSize, UINTN bufferSize, void* buffer,
                                    EFI_MAC_ADDRESS* src, EFI_MAC_ADDRESS* dest, UINT16* protocol) {
    FakeCard& card = Of(self);
    auto* bytes = static_cast<UINT8*>(buffer);
    if (headerSize != 0) {
      if (headerSize != kMediaHeaderSize || dest == nullptr || protocol == nullptr) return EFI_INVALID_PARAMETER;
      std::copy_n(dest->Addr, 6, bytes);
      std::copy_n(src != nullptr ? src->Addr : kCardMac.data(), 6, bytes + 6);
      bytes[12] = static_cast<UINT8>(*protocol >> 8);
      bytes[13] = static_cast<UINT8>(*protocol);
    }
    if (bufferSize > kMaxFrameSize) return EFI_INVALID_PARAMETER;
    card.wire.emplace_back(bytes, bytes + bufferSize);
    card.done.push_back(buffer);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Receive(EFI_SIMPLE_NETWORK_PROTOCOL* self, UINTN* headerSize, UINTN* bufferSize,
                                   void* buffer, EFI_MAC_ADDRESS* src, EFI_MAC_ADDRESS* dest, UINT16* protocol) {
    FakeCard& card = Of(self);
    if (card.incoming.empty()) return EFI_NOT_READY;
    const Frame& frame = card.incoming.front();
    if (*bufferSize < frame.size()) {
      *bufferSize = frame.size();
      return EFI_BUFFER_TOO_SMALL;
    }
    std::ranges::copy(frame, static_cast<UINT8*>(buffer));
    *bufferSize = frame.size();
    if (headerSize != nullptr) *headerSize = kMediaHeaderSize;
    if (dest != nullptr) std::copy_n(frame.begin(), 6, dest->Addr);
    if (src != nullptr) std::copy_n(frame.begin() + 6, 6, src->Addr);
    if (protocol != nullptr) *protocol = static_cast<UINT16>(frame[12] << 8 | frame[13]);
    card.incoming.pop_front();
    return EFI_SUCCESS;
  }
};

Frame EthernetFrame(const MacBytes& dest, const MacBytes& src, UINT16 type, const Frame& payload) {
  Frame frame(dest.begin(), dest.end());
  frame.insert(frame.end(), src.begin(), src.end());
  frame.push_back(static_cast<UINT8>(type >> 8));
  frame.push_back(static_cast<UINT8>(type));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

// An IPv4 packet of `size` bytes whose bytes tell their place.
Frame Packet(UINTN size) {
  Frame packet(size);
  for (UINTN i = 0; i < size; ++i) packet[i] = static_cast<UINT8>(0x45 + i);
  return packet;
}

Frame SessionFrame(const Frame& packet, UINT16 protocol = 0x0021, const MacBytes& src = kPeerMac,
                   const MacBytes& dest = kCardMac) {
  const auto length = static_cast<UINT16>(packet.size() + 2);
  Frame payload = {0x11,
                   0x00,
                   kSession[0],
                   kSession[1],
                   static_cast<UINT8>(length >> 8),
                   static_cast<UINT8>(length),
                   static_cast<UINT8>(protocol >> 8),
                   static_cast<UINT8>(protocol)};
  payload.insert(payload.end(), packet.begin(), packet.end());
  return EthernetFrame(dest, src, 0x8864, payload);
}

Frame ArpRequest(std::array<UINT8, 4> sender, std::array<UINT8, 4> target) {
  Frame arp = {0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01};
  arp.insert(arp.end(), kCardMac.begin(), kCardMac.end());
  arp.insert(arp.end(), sender.begin(), sender.end());
  arp.insert(arp.end(), 6, 0);
  arp.insert(arp.end(), target.begin(), target.end());
  return arp;
}

class PppoeIpLayerTest : public FirmwareTest {
 protected:
  FakeCard card;
  NorvPppoeData record{.Valid = 1,
                       .ClientAddress = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56},
                       .ServerAddress = {0x52, 0x54, 0x00, 0xAA, 0xBB, 0xCC},
                       .Reserved = 0,
                       .EtherType = {0x64, 0x88},
                       .VersionType = 0x11,
                       .Code = 0,
                       .SessionId = {kSession[0], kSession[1]},
                       .PppProtocol = {0x21, 0x00}};
  ProtocolWatch watch{};
  EFI_HANDLE recordHandle = nullptr;
  Frame buffer = Frame(kMaxFrameSize);

  void SetUp() override {
    ASSERT_EQ(InstallPppoeIpLayer(watch), EFI_SUCCESS);
    // The card comes after the layer, as the network driver starts later.
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BootServices().InstallProtocolInterface(&handle, &EFI_SIMPLE_NETWORK_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                      &card.snp),
              EFI_SUCCESS);
    ASSERT_NE(card.snp.Transmit, FakeCard::Transmit);
  }
  void TearDown() override {
    if (recordHandle != nullptr) {
      EXPECT_EQ(BootServices().UninstallProtocolInterface(recordHandle, &NORV_PPPOE_DATA_GUID, &record), EFI_SUCCESS);
    }
    if (watch.event != nullptr) IgnoreStatus(BootServices().CloseEvent(watch.event));
    FirmwareTest::TearDown();
  }
  void Publish() {
    ASSERT_EQ(
        BootServices().InstallProtocolInterface(&recordHandle, &NORV_PPPOE_DATA_GUID, EFI_NATIVE_INTERFACE, &record),
        EFI_SUCCESS);
  }

  // The IP stack's way: the card writes the media header.
  EFI_STATUS StackSends(UINT16 type, const Frame& payload, const MacBytes& dest = kPeerMac) {
    buffer.assign(kMediaHeaderSize, 0);
    buffer.insert(buffer.end(), payload.begin(), payload.end());
    EFI_MAC_ADDRESS to{};
    std::ranges::copy(dest, to.Addr);
    return card.snp.Transmit(&card.snp, kMediaHeaderSize, buffer.size(), buffer.data(), nullptr, &to, &type);
  }
  // The network client's way: the frame carries its header.
  EFI_STATUS ClientSends(Frame& frame) {
    return card.snp.Transmit(&card.snp, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
  }
  std::vector<void*> Recycled() {
    std::vector<void*> buffers;
    void* done = nullptr;
    while (card.snp.GetStatus(&card.snp, nullptr, &done) == EFI_SUCCESS && done != nullptr) buffers.push_back(done);
    return buffers;
  }
  std::optional<Frame> StackReceives() {
    Frame into(kMaxFrameSize);
    UINTN size = into.size();
    UINTN header = 0;
    UINT16 type = 0;
    EFI_MAC_ADDRESS from{};
    if (card.snp.Receive(&card.snp, &header, &size, into.data(), &from, nullptr, &type) != EFI_SUCCESS) {
      return std::nullopt;
    }
    into.resize(size);
    EXPECT_EQ(header, kMediaHeaderSize);
    EXPECT_EQ(type, into[12] << 8 | into[13]);
    EXPECT_TRUE(std::equal(from.Addr, from.Addr + 6, into.begin() + 6));
    return into;
  }
};

TEST_F(PppoeIpLayerTest, WithoutAValidRecordFramesPassUnchanged) {
  const Frame ip = Packet(40);
  const Frame lanFrame = EthernetFrame(kCardMac, kStrangerMac, 0x0800, ip);
  const auto passes = [&](const char* what) {
    SCOPED_TRACE(what);
    card.wire.clear();
    ASSERT_EQ(StackSends(0x0800, ip, kStrangerMac), EFI_SUCCESS);
    ASSERT_EQ(card.wire.size(), 1u);
    EXPECT_EQ(card.wire[0], EthernetFrame(kStrangerMac, kCardMac, 0x0800, ip));
    EXPECT_EQ(Recycled(), std::vector<void*>{buffer.data()});
    card.incoming.push_back(lanFrame);
    EXPECT_EQ(StackReceives(), lanFrame);
  };
  passes("no record");
  record.Valid = 0;
  Publish();
  passes("record cleared");
  record.Valid = 1;
  record.PppProtocol[0] = 0x57;  // not IPv4 in the session
  passes("record for another protocol");
}

TEST_F(PppoeIpLayerTest, IpPacketsGoOutInTheSessionUpToItsMtu) {
  Publish();
  for (const UINTN size : {UINTN{20}, kSessionMtu}) {
    SCOPED_TRACE(size);
    card.wire.clear();
    const Frame ip = Packet(size);
    // The stack addressed the frame by ARP or broadcast; only the concentrator gets it.
    ASSERT_EQ(StackSends(0x0800, ip, kBroadcast), EFI_SUCCESS);
    ASSERT_EQ(card.wire.size(), 1u);
    EXPECT_EQ(card.wire[0], SessionFrame(ip, 0x0021, kCardMac, kPeerMac));
    EXPECT_LE(card.wire[0].size(), kMaxFrameSize);
    // The managed network gets back its own buffer, not the layer's.
    EXPECT_EQ(Recycled(), std::vector<void*>{buffer.data()});
  }
  card.wire.clear();
  EXPECT_EQ(StackSends(0x0800, Packet(kSessionMtu + 1)), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(card.wire.empty());
  EXPECT_TRUE(Recycled().empty());
}

TEST_F(PppoeIpLayerTest, SessionFramesAreHeldUntilTheCardGivesThemBack) {
  Publish();
  std::vector<Frame> buffers(12, Frame(kMediaHeaderSize + 20, 0));
  UINTN sent = 0;
  for (Frame& frame : buffers) {
    frame[12] = 0x08;
    if (ClientSends(frame) != EFI_SUCCESS) break;
    ++sent;
  }
  // The card holds a few; the next one finds it busy until they come back.
  EXPECT_GE(sent, 4u);
  EXPECT_LT(sent, buffers.size());
  const std::vector<void*> recycled = Recycled();
  ASSERT_EQ(recycled.size(), sent);
  for (UINTN i = 0; i < sent; ++i) EXPECT_EQ(recycled[i], buffers[i].data());
  EXPECT_EQ(ClientSends(buffers.back()), EFI_SUCCESS);
  EXPECT_EQ(Recycled(), std::vector<void*>{buffers.back().data()});
}

TEST_F(PppoeIpLayerTest, InputIsUnwrappedOnlyFromTheConcentratorForThisSession) {
  Publish();
  const Frame ip = Packet(28);
  Frame padded = SessionFrame(ip);
  padded.resize(60, 0);  // the card's padding of a short frame
  Frame otherSession = SessionFrame(ip);
  otherSession[17] ^= 1;
  Frame toAnother = SessionFrame(ip);
  toAnother[5] ^= 1;
  Frame overlong = SessionFrame(ip);
  overlong[19] += 1;  // the length runs past the frame
  Frame empty = SessionFrame({});
  Frame lcp = SessionFrame({9, 1, 0, 8, 0, 0, 0, 0}, 0xC021);
  Frame padt = EthernetFrame(kCardMac, kPeerMac, 0x8863, {0x11, 0xA7, kSession[0], kSession[1], 0, 0});
  const struct {
    const char* what;
    Frame in;
    std::optional<Frame> out;
  } cases[] = {
      {"IPv4 of the session", padded, EthernetFrame(kCardMac, kPeerMac, 0x0800, ip)},
      {"from another station", SessionFrame(ip, 0x0021, kStrangerMac), std::nullopt},
      {"another session", otherSession, std::nullopt},
      {"for another card", toAnother, std::nullopt},
      {"length beyond the frame", overlong, std::nullopt},
      {"no packet", empty, std::nullopt},
      {"plain IPv4 on the wire", EthernetFrame(kCardMac, kPeerMac, 0x0800, ip), std::nullopt},
      {"ARP on the wire", EthernetFrame(kBroadcast, kStrangerMac, 0x0806, ArpRequest({10, 0, 0, 9}, {10, 0, 0, 1})),
       std::nullopt},
      {"LCP for the client", lcp, lcp},
      {"discovery for the client", padt, padt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    card.incoming.push_back(test.in);
    EXPECT_EQ(StackReceives(), test.out);
    EXPECT_TRUE(card.incoming.empty());
  }
  // A dropped frame does not hide the one behind it.
  card.incoming = {EthernetFrame(kCardMac, kStrangerMac, 0x86DD, ip), SessionFrame(ip)};
  EXPECT_EQ(StackReceives(), EthernetFrame(kCardMac, kPeerMac, 0x0800, ip));
}

TEST_F(PppoeIpLayerTest, ArpIsAnsweredForTheConcentratorAndOtherFramesStayOff) {
  Publish();
  ASSERT_EQ(StackSends(0x0806, ArpRequest({10, 0, 0, 42}, {10, 0, 0, 53}), kBroadcast), EFI_SUCCESS);
  ASSERT_EQ(StackSends(0x0806, ArpRequest({0, 0, 0, 0}, {10, 0, 0, 42}), kBroadcast), EFI_SUCCESS);  // a probe
  ASSERT_EQ(StackSends(0x86DD, Packet(40), kBroadcast), EFI_SUCCESS);
  EXPECT_TRUE(card.wire.empty());
  EXPECT_EQ(Recycled().size(), 3u);
  Frame reply = {0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x02};
  reply.insert(reply.end(), kPeerMac.begin(), kPeerMac.end());
  reply.insert(reply.end(), {10, 0, 0, 53});
  reply.insert(reply.end(), kCardMac.begin(), kCardMac.end());
  reply.insert(reply.end(), {10, 0, 0, 42});
  EXPECT_EQ(StackReceives(), EthernetFrame(kCardMac, kPeerMac, 0x0806, reply));
  EXPECT_EQ(StackReceives(), std::nullopt);
}

TEST_F(PppoeIpLayerTest, TheClientsOwnPppoeFramesPassWhileTheSessionIsUp) {
  Publish();
  Frame lcp = SessionFrame({10, 1, 0, 8, 1, 2, 3, 4}, 0xC021, kCardMac, kPeerMac);
  Frame padt = EthernetFrame(kPeerMac, kCardMac, 0x8863, {0x11, 0xA7, kSession[0], kSession[1], 0, 0});
  ASSERT_EQ(ClientSends(lcp), EFI_SUCCESS);
  ASSERT_EQ(ClientSends(padt), EFI_SUCCESS);
  EXPECT_EQ(card.wire, (std::vector<Frame>{lcp, padt}));
  EXPECT_EQ(Recycled().size(), 2u);
}

}  // namespace
