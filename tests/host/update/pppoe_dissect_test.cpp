// The frames that the PPPoE client and the board's IP layer put on the wire,
// dissected by tshark: every frame of discovery, LCP, PAP, CHAP, IPCP, the
// echo reply, the PADT, an IPv4 packet in the session and an ARP answer is
// read as the protocol it claims to be, and none is malformed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/net/session_frames.h"
#include "tests/host/update/net_peer.h"

namespace {

using Frame = std::vector<UINT8>;

UINT32 FixedRandom() { return 0x0BADCAFE; }

void Put32(std::ofstream& out, UINT32 value) { out.write(reinterpret_cast<const char*>(&value), 4); }

void WritePcap(const std::string& path, const std::vector<Frame>& frames) {
  std::ofstream out(path, std::ios::binary);
  constexpr UINT32 kMagic = 0xA1B2C3D4;
  constexpr UINT32 kVersion = 2 | (4u << 16);
  constexpr UINT32 kSnapLength = 65535;
  constexpr UINT32 kEthernet = 1;
  for (UINT32 word : {kMagic, kVersion, 0u, 0u, kSnapLength, kEthernet}) Put32(out, word);
  UINT32 second = 0;
  for (const Frame& frame : frames) {
    for (UINT32 word : {++second, 0u, static_cast<UINT32>(frame.size()), static_cast<UINT32>(frame.size())}) {
      Put32(out, word);
    }
    out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  }
}

std::vector<std::string> Dissect(const std::string& path) {
  const std::string command = "tshark -n -r " + path +
                              " -T fields -E separator=, -e frame.protocols -e _ws.malformed -e _ws.expert.severity"
                              " 2>/dev/null";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  char line[512];
  while (fgets(line, sizeof(line), pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == ',')) text.pop_back();
    lines.push_back(text);
  }
  EXPECT_EQ(pclose(pipe), 0) << "tshark failed";
  return lines;
}

const std::vector<UINT8> kCookie(40, 0xC0);

// Discovery with a cookie, then LCP with the given authentication option.
struct Client {
  DebugCapture debug;
  RecordingSink sink;
  PppoeLink link{kClientMac, Bytes("BIOS"), {.Name = "user", .Password = "secret"}, kDefaultMru, FixedRandom, sink};
  UINT64 now = 0;

  explicit Client(const std::vector<UINT8>& auth) {
    link.StartDiscovery();
    const auto uniq = [this] { return HostUniqValue(link.Discovery().HostUniq()); };
    link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pado, kServerMac,
                                                     {{PppoeTag::ServiceName, Bytes("BIOS")},
                                                      {PppoeTag::AcName, Bytes("ac")},
                                                      {PppoeTag::AcCookie, kCookie},
                                                      {PppoeTag::HostUniq, uniq()}}));
    link.OnFrame(kEtherTypeDiscovery,
                 DiscoveryFrame(PppoeCode::Pads, kServerMac,
                                {{PppoeTag::ServiceName, Bytes("BIOS")}, {PppoeTag::HostUniq, uniq()}}, kSessionId));
    EXPECT_EQ(link.BeginSession(now), EFI_SUCCESS);
    std::vector<UINT8> request = {1, 4, 0x05, 0xD4, 5, 6, 1, 2, 3, 4};
    request.insert(request.end(), auth.begin(), auth.end());
    Peer(0xC021, 1, 1, request);
    Peer(0xC021, 2, 1, {});
    EXPECT_FALSE(link.AdvanceSession(now += 10));
  }
  void Peer(UINT16 protocol, UINT8 code, UINT8 id, const std::vector<UINT8>& data) {
    link.OnFrame(kEtherTypeSession, SessionFrame(protocol, code, id, data));
  }
};

Frame Ipv4UdpPacket() {
  Frame packet = {0x45, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00, 64,   17, 0x00, 0x00, 10,   0,
                  0,    42,   10,   0,    0,    53,   0xC0, 0x00, 0x00, 53, 0x00, 0x00, 0x00, 0x00};
  const Frame query = {0xAB, 0xCD, 0x01, 0x00, 0,   1, 0,   0,   0,   0,   0,   0,   6,   'u', 'p', 'd', 'a', 't', 'e',
                       4,    'n',  'o',  'r',  'v', 7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 0,   0,   1,   0,   1};
  packet.insert(packet.end(), query.begin(), query.end());
  packet[3] = static_cast<UINT8>(packet.size());
  packet[25] = static_cast<UINT8>(packet.size() - 20);
  UINT32 sum = 0;
  for (UINTN i = 0; i < 20; i += 2) sum += static_cast<UINT32>(packet[i] << 8 | packet[i + 1]);
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  packet[10] = static_cast<UINT8>(~sum >> 8);
  packet[11] = static_cast<UINT8>(~sum);
  return packet;
}

TEST(PppoeDissectTest, TsharkReadsEveryFrameAsItsProtocol) {
  std::vector<Frame> frames;
  std::vector<std::string> expected;
  const auto take = [&](const std::vector<Frame>& sent, const std::string& chain) {
    for (const Frame& frame : sent) frames.push_back(frame);
    expected.insert(expected.end(), sent.size(), chain);
  };
  {
    Client pap({3, 4, 0xC0, 0x23});
    // PADI, PADR with the cookie, our Configure-Request, the Ack of the peer's.
    ASSERT_EQ(pap.sink.Frames.size(), 5u);
    take({pap.sink.Frames[0], pap.sink.Frames[1]}, "eth:ethertype:pppoed");
    take({pap.sink.Frames[2], pap.sink.Frames[3]}, "eth:ethertype:pppoes:ppp:lcp");
    take({pap.sink.Frames[4]}, "eth:ethertype:pppoes:ppp:pap");
    pap.sink.Frames.clear();
    pap.Peer(0xC021, 9, 2, {1, 2, 3, 4, 'p', 'i', 'n', 'g'});
    take(pap.sink.Frames, "eth:ethertype:pppoes:ppp:lcp");
    pap.sink.Frames.clear();
    pap.Peer(0xC023, 2, 1, {0});
    EXPECT_FALSE(pap.link.AdvanceSession(pap.now += 10));
    take(pap.sink.Frames, "eth:ethertype:pppoes:ppp:ipcp");
    pap.sink.Frames.clear();
    pap.link.Stop();
    take(pap.sink.Frames, "eth:ethertype:pppoed");
  }
  {
    Client chap({3, 5, 0xC2, 0x23, 5});
    chap.sink.Frames.clear();
    chap.Peer(0xC223, 1, 0x21, {16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 'a', 'c'});
    take(chap.sink.Frames, "eth:ethertype:pppoes:ppp:chap");
  }
  const PppoeSession session = {.Own = kClientMac, .Peer = kServerMac, .Id = {0x2A, 0x00}};
  Frame wrapped(kMaxFrameSize);
  const auto size = WrapIpv4(session, Ipv4UdpPacket(), FrameBytes(wrapped.data(), kMaxFrameSize));
  ASSERT_TRUE(size);
  wrapped.resize(size.value_or(0));
  take({wrapped}, "eth:ethertype:pppoes:ppp:ip:udp:dns");
  const Frame arp = {0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01, 0x52, 0x54, 0x00, 0x12, 0x34, 0x56,
                     10,   0,    0,    42,   0, 0, 0,    0,    0,    0,    10,   0,    0,    53};
  Frame answer(kMaxFrameSize);
  const auto answerSize = AnswerArp(session, arp, FrameBytes(answer.data(), kMaxFrameSize));
  ASSERT_TRUE(answerSize);
  answer.resize(answerSize.value_or(0));
  take({answer}, "eth:ethertype:arp");

  const std::string path = ::testing::TempDir() + "pppoe_frames.pcap";
  WritePcap(path, frames);
  EXPECT_EQ(Dissect(path), expected);
}

}  // namespace
