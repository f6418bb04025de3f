// Any frame from the wire through the board's PPPoE IP layer: what it takes
// apart stays within the frame, an IPv4 packet put back into the session
// comes out again unchanged, and an ARP answer is one well-formed frame.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/net/session_frames.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const PppoeSession kSession = {
    .Own = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56}, .Peer = {0x52, 0x54, 0x00, 0xAA, 0xBB, 0xCC}, .Id = {0x2A, 0x01}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan input(data, size);
  const InboundFrame inbound = ClassifyInbound(kSession, input);
  if (inbound.Kind == Inbound::Ipv4) {
    Check(inbound.Packet.data() >= input.data() &&
          inbound.Packet.data() + inbound.Packet.size() <= input.data() + input.size());
    std::vector<UINT8> frame(input.begin(), input.end());
    const ByteSpan packet(frame.data() + (inbound.Packet.data() - input.data()), inbound.Packet.size());
    const UINTN unwrapped = UnwrapIpv4(frame, packet);
    Check(unwrapped <= frame.size() && EtherTypeOf(ByteSpan(frame).first(unwrapped)) == kEtherTypeIpv4);
  }
  std::vector<UINT8> out(kMaxFrameSize);
  const FrameBytes bytes(out.data(), kMaxFrameSize);
  if (const auto wrapped = WrapIpv4(kSession, input, bytes)) {
    const InboundFrame back =
        ClassifyInbound({.Own = kSession.Peer, .Peer = kSession.Own, .Id = kSession.Id}, ByteSpan(out).first(*wrapped));
    Check(input.empty() ? back.Kind == Inbound::Drop : std::ranges::equal(back.Packet, input));
  } else {
    Check(size > kSessionMtu);
  }
  if (const auto answer = AnswerArp(kSession, input, bytes)) {
    Check(*answer == kMediaHeaderSize + 28 && EtherTypeOf(ByteSpan(out).first(*answer)) == kEtherTypeArp);
  }
  return 0;
}
