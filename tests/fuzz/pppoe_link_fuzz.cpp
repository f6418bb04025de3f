// Any frames from the wire, in either stage: the link stays in bounds, and
// every frame it answers with is a well-formed PPPoE frame of one Ethernet
// frame at most. The input is a series of [stage byte][length byte][frame].
#include <cstdlib>

#include "tests/host/update/net_peer.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

UINT32 FixedRandom() { return 0x5EED; }

struct CheckingSink final : FrameSink {
  bool Send(ByteSpan frame) override {
    Check(frame.size() <= kEthernetFrameCapacity);
    auto header = ParsePppoeFrame(frame);
    Check(header.has_value());
    if (header && header->EtherType == kEtherTypeSession) Check(ParsePppPacket(header->Payload).has_value());
    return true;
  }
};

void OpenSession(PppoeLink& link) {
  link.StartDiscovery();
  link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pado, kServerMac,
                                                   {{PppoeTag::ServiceName, Bytes("BIOS")},
                                                    {PppoeTag::AcName, Bytes("ac")},
                                                    {PppoeTag::HostUniq, HostUniqValue(link.Discovery().HostUniq())}}));
  link.OnFrame(kEtherTypeDiscovery, DiscoveryFrame(PppoeCode::Pads, kServerMac,
                                                   {{PppoeTag::ServiceName, Bytes("BIOS")},
                                                    {PppoeTag::HostUniq, HostUniqValue(link.Discovery().HostUniq())}},
                                                   kSessionId));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DebugCapture debug;
  CheckingSink sink;
  PppoeLink link{kClientMac, Bytes("BIOS"), {.Name = "user", .Password = "pass"}, kDefaultMru, FixedRandom, sink};
  ByteReader input(data, size);
  auto mode = input.Read<UINT8>();
  if (mode && (*mode & 1) != 0) OpenSession(link);
  UINT64 now = 0;
  // Outside a session this refuses; the frames below may still open one.
  (void)link.BeginSession(now);
  while (auto stage = input.Read<UINT8>()) {
    auto length = input.Read<UINT8>();
    if (!length) break;
    // Lengths are in units of 8 bytes, so that long frames are reachable.
    auto frame = input.Take(std::min<UINTN>(UINTN{*length} * 8, input.Remaining()));
    if (!frame) break;
    if ((*stage & 0x80) != 0) link.OnTimer();
    // A frame for the session, addressed as the concentrator would.
    std::vector<UINT8> bytes(frame->begin(), frame->end());
    if ((*stage & 0x40) != 0 && bytes.size() >= 12) {
      std::copy(kClientMac.begin(), kClientMac.end(), bytes.begin());
      std::copy(kServerMac.begin(), kServerMac.end(), bytes.begin() + 6);
    }
    link.OnFrame((*stage & 1) != 0 ? kEtherTypeSession : kEtherTypeDiscovery, bytes);
    (void)link.AdvanceSession(now += 100);
  }
  return 0;
}
